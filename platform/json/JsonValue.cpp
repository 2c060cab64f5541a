#include "platform/json/JsonValue.h"

#include <cfloat>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace ecto {

using Json = nlohmann::json;

struct JsonValue::Document {
    Json root;
};

namespace {

const Json* NodeOf(const void* node) { return static_cast<const Json*>(node); }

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
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

int ClampToInt(double d) {
    if (d != d) return 0;  // NaN cannot come out of the parser, but stay defined
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);  // truncates toward zero
}

}  // namespace

JsonParseResult JsonValue::Parse(std::string_view text) {
    JsonParseResult result;
    if (NestingDepth(text, kMaxDepth) < 0) {
        result.error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return result;
    }
    try {
        auto doc = std::make_shared<Document>();
        doc->root = Json::parse(text.begin(), text.end());
        const void* root = &doc->root;
        result.value = JsonValue(std::move(doc), root, "$");
    } catch (const std::exception& e) {
        // parse_error for bad text; bad_alloc for a text too big to hold. Either way the
        // caller gets a message, never an exception.
        result.error = e.what();
        if (result.error.empty()) result.error = "JSON parse failed";
    }
    return result;
}

bool JsonValue::IsNull() const { return _node && NodeOf(_node)->is_null(); }
bool JsonValue::IsBool() const { return _node && NodeOf(_node)->is_boolean(); }
bool JsonValue::IsNumber() const { return _node && NodeOf(_node)->is_number(); }
bool JsonValue::IsInteger() const { return _node && NodeOf(_node)->is_number_integer(); }
bool JsonValue::IsString() const { return _node && NodeOf(_node)->is_string(); }
bool JsonValue::IsArray() const { return _node && NodeOf(_node)->is_array(); }
bool JsonValue::IsObject() const { return _node && NodeOf(_node)->is_object(); }

void JsonValue::ThrowKind(std::string_view wanted) const {
    std::string message = _path;
    message += " is ";
    message += KindName(*NodeOf(_node));
    message += ", read as ";
    message += wanted;
    throw JsonTypeError(message);
}

bool JsonValue::Has(std::string_view name) const {
    if (!_node || IsNull()) return false;
    const Json& j = *NodeOf(_node);
    if (!j.is_object()) ThrowKind("an object");
    return j.find(name) != j.end();
}

JsonValue JsonValue::operator[](std::string_view name) const {
    std::string path = _path;
    path += '.';
    path += name;
    if (!_node || IsNull()) return JsonValue(nullptr, nullptr, std::move(path));
    const Json& j = *NodeOf(_node);
    if (!j.is_object()) ThrowKind("an object");
    auto it = j.find(name);
    if (it == j.end()) return JsonValue(nullptr, nullptr, std::move(path));
    return JsonValue(_doc, &*it, std::move(path));
}

std::vector<std::string> JsonValue::MemberNames() const {
    std::vector<std::string> names;
    if (!_node || IsNull()) return names;
    const Json& j = *NodeOf(_node);
    if (!j.is_object()) ThrowKind("an object");
    names.reserve(j.size());
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    return names;
}

JsonValue JsonValue::operator[](std::size_t index) const {
    std::string path = _path + "[" + std::to_string(index) + "]";
    if (!_node || IsNull()) return JsonValue(nullptr, nullptr, std::move(path));
    const Json& j = *NodeOf(_node);
    if (!j.is_array()) ThrowKind("an array");
    if (index >= j.size()) return JsonValue(nullptr, nullptr, std::move(path));
    return JsonValue(_doc, &j[index], std::move(path));
}

std::size_t JsonValue::Count() const {
    if (!_node || IsNull()) return 0;
    const Json& j = *NodeOf(_node);
    if (!j.is_array()) ThrowKind("an array");
    return j.size();
}

int JsonValue::AsInt() const {
    if (!_node || IsNull()) return 0;
    const Json& j = *NodeOf(_node);
    switch (j.type()) {
        case Json::value_t::number_integer: {
            std::int64_t v = j.get<std::int64_t>();
            if (v > INT_MAX) return INT_MAX;
            if (v < INT_MIN) return INT_MIN;
            return static_cast<int>(v);
        }
        case Json::value_t::number_unsigned: {
            std::uint64_t v = j.get<std::uint64_t>();
            return v > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(v);
        }
        case Json::value_t::number_float:
            return ClampToInt(j.get<double>());
        default:
            ThrowKind("an integer");
    }
}

double JsonValue::AsDouble() const {
    if (!_node || IsNull()) return 0.0;
    const Json& j = *NodeOf(_node);
    if (!j.is_number()) ThrowKind("a number");
    return j.get<double>();
}

float JsonValue::AsFloat() const {
    double d = AsDouble();
    if (d > static_cast<double>(FLT_MAX)) return FLT_MAX;
    if (d < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(d);
}

bool JsonValue::AsBool() const {
    if (!_node || IsNull()) return false;
    const Json& j = *NodeOf(_node);
    if (!j.is_boolean()) ThrowKind("a boolean");
    return j.get<bool>();
}

std::string JsonValue::AsString() const {
    if (!_node || IsNull()) return {};
    const Json& j = *NodeOf(_node);
    if (!j.is_string()) ThrowKind("a string");
    return j.get<std::string>();
}

}  // namespace ecto
