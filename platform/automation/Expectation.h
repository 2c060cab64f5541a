#pragma once
// A script's check of the previous answer: `expect FIELD OP VALUE`.
//
//   FIELD  a member of the answer, with `.name` and `[i]` steps into objects and arrays
//          (`position[1]`, `events[-1].clip`; a negative index counts from the end), or
//          `len(FIELD)`: the length of an array, string or object.
//   OP     == != < <= > >= ~= contains !contains
//   VALUE  a JSON value: 3, -0.5, true, null, "DetectorMain", [0, 120], {"type": "sound"}
//
// `==` and `!=` compare JSON values (1 equals 1.0). `<` `<=` `>` `>=` need two numbers. `~=` is
// equal within 0.01, for numbers and, element by element, for arrays of numbers (positions
// after a tween land within float rounding). `contains` finds a substring in a string; in an
// array or object, an element that equals VALUE, or (an object element) that has a member
// equal to VALUE, or that holds every member of an object VALUE.
#include <string>
#include <string_view>

namespace ecto {

class Expectation {
public:
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Near, Contains, NotContains };

    struct Outcome {
        bool passed = false;
        std::string message;     // why it failed
        std::string actualJson;  // the field's value as found ("" when missing)
    };

    // Reads "FIELD OP VALUE". On failure `error` says what is wrong and the result is unusable.
    static Expectation Parse(std::string_view text, std::string& error);
    // Checks the answer line (a JSON object) that the expectation follows.
    Outcome Check(std::string_view answerJson) const;

    const std::string& Field() const { return _field; }

private:
    std::string _field;  // as written, for messages
    std::string _path;   // the field without len()
    bool _length = false;
    Op _op = Op::Equal;
    std::string _opText;
    std::string _valueJson;  // checked to parse
};

}  // namespace ecto
