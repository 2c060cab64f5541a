#pragma once
// JSON reader: parse a text once, then read it through small JsonValue handles.
//
// Error policy: nothing here throws (the browser build has no exceptions), so a failure is a
// value the caller checks:
// - JsonValue::Parse returns a JsonParseResult holding either the root value or an error text.
//   Texts nested deeper than kMaxDepth arrays/objects are refused before they reach the parser
//   library, whose copy and dump recurse.
// - Reading something that is not there is not an error: indexing a missing member (or an
//   array past its end) gives a "missing" value, and every read of a missing value gives 0,
//   false, an empty string or a count of 0. Indexing a missing value is missing again, so
//   `root["data"]["params"][0]["version"].AsInt()` is 0 when any step is absent.
// - Reading a present value as the wrong kind (a string as an integer, an object counted or
//   indexed as an array, a number indexed by name, null read as anything) is a type error: the
//   read gives 0, false, empty or missing, and the document remembers its first type error.
//   Every handle of the document answers Failed() and Error(), e.g.
//   `$.data.params is an object, read as an array`. A caller reads a step, checks Failed(),
//   and stores only what it read cleanly.
// - JSON null is present (Has() is true, IsNull() too) but is no number, text, list or object.
//
// Number conversions:
// - AsInt of a float truncates toward zero; every integer read clamps to the 32-bit range
//   (3e9 reads as 2147483647, -1e12 as -2147483648).
// - AsFloat of an integer converts; values beyond the float range clamp to +/-FLT_MAX.
// - A number beyond the double range (1e400) makes the whole text a parse error.
// - Booleans are not numbers and numbers are not booleans: `true` read as an integer and `1`
//   read as a boolean are both type errors.
//
// A JsonValue is a cheap handle: it shares ownership of the parsed document, so it stays valid
// after the JsonParseResult it came from is gone. The parser library appears only in the .cpp.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ecto {

struct JsonParseResult;

class JsonValue {
public:
    // Deepest nesting of arrays and objects that Parse accepts.
    static constexpr int kMaxDepth = 64;

    static JsonParseResult Parse(std::string_view text);

    // A default value is missing.
    JsonValue() = default;

    // Kinds. A missing value answers false to all of these except IsMissing.
    bool IsMissing() const { return _node == nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;  // a number written without fraction or exponent
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // Objects. Has: false when missing; a type error on a present non-object.
    bool Has(std::string_view name) const;
    JsonValue operator[](std::string_view name) const;
    // Member names, sorted by name; empty when missing, a type error on a present non-object.
    std::vector<std::string> MemberNames() const;

    // Arrays. An index past the end gives a missing value.
    JsonValue operator[](std::size_t index) const;
    std::size_t Count() const;

    // Scalars.
    int AsInt() const;
    float AsFloat() const;
    double AsDouble() const;
    bool AsBool() const;
    std::string AsString() const;

    // True once any read of this value's document met a present value of the wrong kind.
    bool Failed() const;
    // The first type error of the document, naming the value's path; empty when none.
    std::string Error() const;

    // Where this value sits in its document, for messages: "$", "$.data", "$.params[2]".
    const std::string& Path() const { return _path; }

private:
    struct Document;
    JsonValue(std::shared_ptr<const Document> doc, const void* node, std::string path)
        : _doc(std::move(doc)), _node(node), _path(std::move(path)) {}

    // Records (once per document) that this value was read as `wanted`.
    void WrongKind(std::string_view wanted) const;
    JsonValue Missing(std::string path) const { return JsonValue(_doc, nullptr, std::move(path)); }

    std::shared_ptr<const Document> _doc;
    const void* _node = nullptr;  // a node of *_doc; null when missing (_doc may still be set)
    std::string _path = "$";
};

struct JsonParseResult {
    JsonValue value;    // the root; missing when parsing failed
    std::string error;  // empty on success
    bool Ok() const { return error.empty(); }
};

}  // namespace ecto
