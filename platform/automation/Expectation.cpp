/*
 * Turns one line of text into a check and later applies it to a JSON answer. Parse cuts the text
 * into field, comparison and value, validates each in that order and keeps them as strings; Check
 * splits the path and parses the value again, walks the answer to the named member and compares.
 * Parse must succeed before Check can pass. Parse writes `error` only on failure and never clears
 * it, so the caller hands in an empty string and tests it afterwards.
 */
#include "platform/automation/Expectation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace ecto {

namespace {
using Json = nlohmann::ordered_json;

constexpr double kNearTolerance = 0.01;
// Script values are tiny; anything deeper is a mistake, and the JSON library's copy and dump
// recurse, so deep nesting is refused before it gets there.
constexpr int kMaxValueDepth = 16;

struct OpName {
    std::string_view text;
    Expectation::Op op;
};
// Looked up by equality with the whole word, so the order of rows does not matter: "<" cannot
// shadow "<=".
constexpr std::array kOps{
    OpName{"==", Expectation::Op::Equal},
    OpName{"!=", Expectation::Op::NotEqual},
    OpName{"<", Expectation::Op::Less},
    OpName{"<=", Expectation::Op::LessEqual},
    OpName{">", Expectation::Op::Greater},
    OpName{">=", Expectation::Op::GreaterEqual},
    OpName{"~=", Expectation::Op::Near},
    OpName{"contains", Expectation::Op::Contains},
    OpName{"!contains", Expectation::Op::NotContains},
};

// SplitPath refuses empty names, so an empty key can only mean an index step.
struct Step {
    std::string key;  // empty for an index step
    long index = 0;
};

// Plain ASCII tests, independent of the locale. A member whose name holds any other character,
// such as a hyphen, cannot be reached by a path.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "position[1]", "events[-1].clip" -> steps; nothing when malformed.
std::optional<std::vector<Step>> SplitPath(std::string_view path) {
    std::vector<Step> steps;
    size_t at = 0;
    bool expectName = true;  // the path starts with a name, and so does every '.' step
    // The second condition runs the loop once more when a name is still due at the end, so an
    // empty path and "events." are refused instead of ending quietly. "events[-1].clip" gives
    // three steps: the name events, the index -1, the name clip.
    while (at < path.size() || expectName) {
        if (expectName) {
            size_t start = at;
            while (at < path.size() && IsNameChar(path[at])) ++at;
            if (at == start) return std::nullopt;
            steps.push_back({std::string(path.substr(start, at - start)), 0});
            expectName = false;
        } else if (path[at] == '.') {
            ++at;
            expectName = true;
        } else if (path[at] == '[') {
            size_t close = path.find(']', at);
            if (close == std::string_view::npos) return std::nullopt;
            long index = 0;
            const char* first = path.data() + at + 1;
            const char* last = path.data() + close;
            auto [end, ec] = std::from_chars(first, last, index);
            // Refuses "[]", an index too large for a long, and trailing characters as in "[1x]".
            // from_chars takes a leading minus but neither a plus sign nor spaces.
            if (first == last || ec != std::errc{} || end != last) return std::nullopt;
            steps.push_back({{}, index});
            at = close + 1;
        } else {
            return std::nullopt;
        }
    }
    return steps;
}

// The result points into `root`, which must outlive it. A member that holds JSON null is found and
// returned; nullptr means that a step met the wrong type, an unknown name or an index out of
// range.
const Json* Resolve(const Json& root, const std::vector<Step>& steps) {
    const Json* at = &root;
    for (const Step& s : steps) {
        if (!s.key.empty()) {
            if (!at->is_object()) return nullptr;
            auto it = at->find(s.key);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else {
            if (!at->is_array()) return nullptr;
            const long size = static_cast<long>(at->size());
            // With three elements, -1 becomes 2 and -3 becomes 0, while -4 becomes -1 and is
            // refused below.
            const long i = s.index < 0 ? size + s.index : s.index;
            if (i < 0 || i >= size) return nullptr;
            at = &(*at)[static_cast<size_t>(i)];
        }
    }
    return at;
}

// Deepest array/object nesting of a JSON text, counting only brackets outside strings.
int NestingDepth(std::string_view text) {
    // Scans without recursion, so the text may nest to any depth. "[[1],[2]]" gives 2. Unbalanced
    // brackets are not judged here; the JSON parser refuses them later.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and expose its
            // brackets to the count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Writes compact JSON on one line. The replace handler substitutes bytes that are not valid UTF-8,
// where the default handler would throw.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The tolerance is inclusive and applies to each element separately: [0.004, 119.995] is near [0,
// 120]. Arrays of different lengths or with nested arrays are never near, and two empty arrays
// are.
bool Near(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= kNearTolerance;
    if (!a.is_array() || !b.is_array() || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].is_number() || !Near(a[i], b[i])) return false;
    return true;
}

// One element of a `contains`: equal, an object with a member equal to the value, or an object
// holding every member of an object value.
bool Matches(const Json& element, const Json& value) {
    if (element == value) return true;
    if (!element.is_object()) return false;
    if (value.is_object()) {
        // An empty object has no members to miss and would match every object, so it matches only
        // by the equality test above.
        if (value.empty()) return false;
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Members compare by full equality; the subset rule does not reach into nested
            // objects. {"type": "sound"} matches an element that also has other members.
            auto found = element.find(it.key());
            if (found == element.end() || *found != it.value()) return false;
        }
        return true;
    }
    for (const Json& member : element)
        if (member == value) return true;
    return false;
}

// Whether `field` contains `value`; `why` is set when the question makes no sense.
bool Contains(const Json& field, const Json& value, std::string& why) {
    if (field.is_string()) {
        if (!value.is_string()) {
            why = "contains on a string needs a string value";
            return false;
        }
        return field.get_ref<const std::string&>().find(value.get_ref<const std::string&>()) != std::string::npos;
    }
    if (field.is_array()) {
        for (const Json& element : field)
            if (Matches(element, value)) return true;
        return false;
    }
    // The object itself is treated as the single element, so its members are searched but not the
    // members of objects inside it.
    if (field.is_object()) return Matches(field, value);
    why = "contains needs a string, an array or an object";
    return false;
}
}  // namespace

Expectation Expectation::Parse(std::string_view text, std::string& error) {
    Expectation e;
    // Takes the next blank-delimited word and advances `rest` past it; at the end of the text it
    // returns an empty word. FIELD and OP therefore cannot contain blanks, while VALUE, which is
    // whatever remains, can.
    auto word = [&](std::string_view& rest) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        size_t end = rest.find_first_of(" \t");
        std::string_view w = rest.substr(0, end);
        rest.remove_prefix(w.size());
        return w;
    };
    std::string_view rest = text;
    std::string_view field = word(rest);
    std::string_view op = word(rest);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (field.empty() || op.empty() || rest.empty()) {
        error = "usage: expect FIELD OP VALUE (for example: expect position[1] < -10)";
        return e;
    }
    e._field = std::string(field);
    std::string_view path = field;
    // The shortest accepted form is "len(x)", six characters. The 5 taken off is "len(" plus ")":
    // "len(events)" has 11 characters and leaves 6, "events". "len()" falls through and is refused
    // as a path.
    if (path.size() > 5 && path.substr(0, 4) == "len(" && path.back() == ')') {
        e._length = true;
        path = path.substr(4, path.size() - 5);
    }
    if (!SplitPath(path)) {
        error = "FIELD " + e._field + " is not a member path like name, position[1] or events[-1].clip";
        return e;
    }
    e._path = std::string(path);
    auto known = std::find_if(kOps.begin(), kOps.end(), [&](const OpName& o) { return o.text == op; });
    if (known == kOps.end()) {
        error = "unknown comparison " + std::string(op) + " (use == != < <= > >= ~= contains !contains)";
        return e;
    }
    e._op = known->op;
    e._opText = std::string(op);
    // Must come before the parse below, and so before Check copies or dumps the value.
    if (NestingDepth(rest) > kMaxValueDepth) {
        error = "VALUE nests deeper than " + std::to_string(kMaxValueDepth) + " levels";
        return e;
    }
    // The false argument turns exceptions off: bad text comes back as a discarded value.
    if (Json::parse(rest, nullptr, false).is_discarded()) {
        error = "VALUE " + std::string(rest) + " is not JSON (write strings in double quotes: \"DetectorMain\")";
        return e;
    }
    e._valueJson = std::string(rest);
    return e;
}

Expectation::Outcome Expectation::Check(std::string_view answerJson) const {
    Outcome out;
    const std::string expected = "expected " + _field + " " + _opText + " " + _valueJson;
    const auto steps = SplitPath(_path);
    Json value = Json::parse(_valueJson, nullptr, false);
    // An expectation whose Parse failed has no stored value text, which is not valid JSON, so it
    // ends here and cannot pass.
    if (!steps || value.is_discarded()) {
        out.message = "this expectation did not parse";
        return out;
    }
    Json answer = Json::parse(answerJson, nullptr, false);
    const Json* found = answer.is_discarded() ? nullptr : Resolve(answer, *steps);
    // A missing member fails every comparison, `!=` and `!contains` included. An answer that is
    // not JSON is reported the same way.
    if (!found) {
        out.message = expected + ", but the previous answer has no " + _path;
        return out;
    }
    // A copy, because a len() check replaces it with a number, which then goes through the same
    // comparisons. String length is counted in bytes, so a character outside ASCII counts more
    // than once.
    Json actual = *found;
    if (_length) {
        if (actual.is_string())
            actual = actual.get_ref<const std::string&>().size();
        else if (actual.is_array() || actual.is_object())
            actual = actual.size();
        else {
            out.message = expected + ", but " + _path + " is " + Dump(actual) + ", which has no length";
            return out;
        }
    }
    // Filled before comparing, so a passing check reports its value too; for len() that is the
    // length.
    out.actualJson = Dump(actual);
    std::string why;
    switch (_op) {
        case Op::Equal:
            out.passed = actual == value;
            break;
        case Op::NotEqual:
            out.passed = actual != value;
            break;
        case Op::Near:
            out.passed = Near(actual, value);
            break;
        case Op::Contains:
            out.passed = Contains(actual, value, why);
            break;
        case Op::NotContains:
            // Contains has to run first, as it fills `why`. A field of an unsuitable type thus
            // fails both `contains` and `!contains`.
            out.passed = !Contains(actual, value, why) && why.empty();
            break;
        // The four ordering comparisons. Both sides are compared as doubles, so integers beyond
        // 2^53 may lose their last digits.
        default: {
            if (!actual.is_number() || !value.is_number()) {
                why = "the comparison " + _opText + " needs two numbers";
                break;
            }
            const double a = actual.get<double>(), b = value.get<double>();
            out.passed = _op == Op::Less ? a < b : _op == Op::LessEqual ? a <= b : _op == Op::Greater ? a > b : a >= b;
        }
    }
    if (!out.passed)
        out.message = expected + ", but " + _field + " is " + out.actualJson + (why.empty() ? "" : " (" + why + ")");
    return out;
}

}  // namespace ecto
