#pragma once
// A language's plural rule, as a translation catalogue's "Plural-Forms:" header states it:
// "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);". The expression is the small C subset
// translators write: `n`, decimal numbers, parentheses, unary ! and -, the binary operators
// * / % + - < > <= >= == != && || and the ternary ?:, with C's precedence, on unsigned long
// (division or remainder by zero gives 0). It is parsed once into a small node array, bounded
// in size and depth, and evaluated without allocating.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ecto {

class PluralRule {
public:
    static constexpr unsigned long kMaxForms = 6;
    static constexpr int kMaxDepth = 64;    // nesting of the expression tree
    static constexpr int kMaxNodes = 1024;  // real rules have a few dozen

    // English: two forms, the second for every n but 1.
    PluralRule();

    // The rule a "Plural-Forms:" value states, or nullopt when it is malformed (a field missing
    // or unknown, nplurals outside 1..6, an expression that does not parse or nests too deep).
    static std::optional<PluralRule> Parse(std::string_view header);

    // The form to use for `n`: always below Count(), a rule that yields more is clamped.
    unsigned long Form(unsigned long n) const;
    unsigned long Count() const { return _count; }

private:
    friend class PluralRuleParser;
    enum class Op : uint8_t { Number, N, Not, Negate, Mul, Div, Mod, Add, Sub, Lt, Gt, Le, Ge, Eq, Ne, And, Or, If };
    struct Node {
        Op op = Op::Number;
        uint16_t a = 0, b = 0, c = 0;  // operand nodes
        unsigned long value = 0;       // of a Number
    };

    unsigned long Eval(uint16_t node, unsigned long n) const;

    std::vector<Node> _nodes;  // the root last
    unsigned long _count = 2;
};

}  // namespace ecto
