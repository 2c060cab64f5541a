/*
 * Reads JSON without throwing on malformed or unexpected content. Parse builds one shared
 * document, and indexing returns new values that point into it and carry their path from the root
 * `$`. Reading a value that has no node gives a default and records nothing. Reading the wrong
 * kind also gives a default, but the first such mismatch is kept in the shared document, so a
 * caller can read a whole structure and check Failed once at the end.
 */
#include "platform/json/JsonValue.h"

#include <cfloat>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace ecto {

using Json = nlohmann::json;

// One per parse, shared by the values taken from it. Nothing here changes `root` after parsing, so
// the node pointers in those values stay valid while the document lives.
struct JsonValue::Document {
    Json root;
    mutable std::string error;  // the first type error met while reading; empty when none
};

namespace {

const Json* NodeOf(const void* node) { return static_cast<const Json*>(node); }

// The words fit into WrongKind's message, as in `$.size is a string, read as an integer`. The
// three number types share one name.
const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            break;
    }
    return "a discarded value";
}

// The deepest bracket nesting in the text, counting only brackets outside strings, or -1 as
// soon as it passes `limit`. A malformed text may give a meaningless depth; the parser then
// reports the real problem.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and brackets after it stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > limit) return -1;
                if (depth > deepest) deepest = depth;
                break;
            case ']':
            case '}':
                // A stray closing bracket is ignored, so the depth never goes below zero.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

// The limits are tested before the cast, because converting an out-of-range double to int is
// undefined.
int ClampToInt(double d) {
    if (d != d) return 0;  // NaN cannot come out of the parser, but stay defined
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);  // truncates toward zero
}

}  // namespace

// The depth is checked first, so text nested too deeply never reaches the parser. On either
// failure `error` is set and `value` is not assigned.
JsonParseResult JsonValue::Parse(std::string_view text) {
    JsonParseResult result;
    if (NestingDepth(text, kMaxDepth) < 0) {
        result.error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return result;
    }
    // The parser's own non-throwing form: a malformed text (or a number beyond the double
    // range) comes back as a discarded value instead of an exception.
    auto doc = std::make_shared<Document>();
    doc->root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc->root.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    // The address is taken before `doc` is moved from. Moving the pointer does not move the
    // document, so the address stays right.
    const void* root = &doc->root;
    result.value = JsonValue(std::move(doc), root, "$");
    return result;
}

// These tests record no error. Without a node each answers false, IsNull included, so an explicit
// null differs from a missing value.
bool JsonValue::IsNull() const { return _node && NodeOf(_node)->is_null(); }
bool JsonValue::IsBool() const { return _node && NodeOf(_node)->is_boolean(); }
bool JsonValue::IsNumber() const { return _node && NodeOf(_node)->is_number(); }
// A number written as 2.0 is stored as floating point and gives false here, though AsInt accepts
// it.
bool JsonValue::IsInteger() const { return _node && NodeOf(_node)->is_number_integer(); }
bool JsonValue::IsString() const { return _node && NodeOf(_node)->is_string(); }
bool JsonValue::IsArray() const { return _node && NodeOf(_node)->is_array(); }
bool JsonValue::IsObject() const { return _node && NodeOf(_node)->is_object(); }

// Needs a node, which the callers check first. Later mismatches in the same document are dropped.
void JsonValue::WrongKind(std::string_view wanted) const {
    if (!_doc || !_doc->error.empty()) return;
    std::string message = _path;
    message += " is ";
    message += KindName(*NodeOf(_node));
    message += ", read as ";
    message += wanted;
    _doc->error = std::move(message);
}

bool JsonValue::Failed() const { return _doc && !_doc->error.empty(); }

std::string JsonValue::Error() const { return _doc ? _doc->error : std::string(); }

bool JsonValue::Has(std::string_view name) const {
    if (!_node) return false;
    const Json& j = *NodeOf(_node);
    if (!j.is_object()) {
        WrongKind("an object");
        return false;
    }
    // A member that holds null still counts as present.
    return j.find(name) != j.end();
}

JsonValue JsonValue::operator[](std::string_view name) const {
    std::string path = _path;
    path += '.';
    path += name;
    if (!_node) return Missing(std::move(path));
    const Json& j = *NodeOf(_node);
    if (!j.is_object()) {
        WrongKind("an object");
        return Missing(std::move(path));
    }
    auto it = j.find(name);
    if (it == j.end()) return Missing(std::move(path));
    return JsonValue(_doc, &*it, std::move(path));
}

// Names come out sorted, not in the order of the text, because nlohmann::json keeps objects in an
// ordered map by default.
std::vector<std::string> JsonValue::MemberNames() const {
    std::vector<std::string> names;
    if (!_node) return names;
    const Json& j = *NodeOf(_node);
    if (!j.is_object()) {
        WrongKind("an object");
        return names;
    }
    names.reserve(j.size());
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    return names;
}

JsonValue JsonValue::operator[](std::size_t index) const {
    std::string path = _path + "[" + std::to_string(index) + "]";
    if (!_node) return Missing(std::move(path));
    const Json& j = *NodeOf(_node);
    if (!j.is_array()) {
        WrongKind("an array");
        return Missing(std::move(path));
    }
    // The library does not check the range in this form of indexing, so it is done here. An index
    // past the end records no error.
    if (index >= j.size()) return Missing(std::move(path));
    return JsonValue(_doc, &j[index], std::move(path));
}

std::size_t JsonValue::Count() const {
    if (!_node) return 0;
    const Json& j = *NodeOf(_node);
    if (!j.is_array()) {
        WrongKind("an array");
        return 0;
    }
    return j.size();
}

// Out-of-range numbers clamp without an error and fractions are cut toward zero: 2.7 gives 2 and
// 1e300 gives INT_MAX. An explicit null is a wrong kind.
int JsonValue::AsInt() const {
    if (!_node) return 0;
    const Json& j = *NodeOf(_node);
    switch (j.type()) {
        case Json::value_t::number_integer: {
            std::int64_t v = j.get<std::int64_t>();
            if (v > INT_MAX) return INT_MAX;
            if (v < INT_MIN) return INT_MIN;
            return static_cast<int>(v);
        }
        // The parser stores non-negative integers as unsigned, so a plain 5 comes here and the
        // signed case serves negatives.
        case Json::value_t::number_unsigned: {
            std::uint64_t v = j.get<std::uint64_t>();
            return v > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(v);
        }
        case Json::value_t::number_float:
            return ClampToInt(j.get<double>());
        default:
            WrongKind("an integer");
            return 0;
    }
}

double JsonValue::AsDouble() const {
    if (!_node) return 0.0;
    const Json& j = *NodeOf(_node);
    if (!j.is_number()) {
        WrongKind("a number");
        return 0.0;
    }
    return j.get<double>();
}

float JsonValue::AsFloat() const {
    double d = AsDouble();
    // A double such as 1e300 becomes FLT_MAX, because float cannot hold it.
    if (d > static_cast<double>(FLT_MAX)) return FLT_MAX;
    if (d < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(d);
}

bool JsonValue::AsBool() const {
    if (!_node) return false;
    const Json& j = *NodeOf(_node);
    // Numbers are not taken as booleans: 0 and 1 record an error.
    if (!j.is_boolean()) {
        WrongKind("a boolean");
        return false;
    }
    return j.get<bool>();
}

std::string JsonValue::AsString() const {
    if (!_node) return {};
    const Json& j = *NodeOf(_node);
    if (!j.is_string()) {
        WrongKind("a string");
        return {};
    }
    return j.get<std::string>();
}

}  // namespace ecto
