/*
 * Builds the text of a JSON object by appending to one string, which starts as an open brace.
 * Value methods write the key through Key, then the encoded value, and return the object so calls
 * chain.
 */
#include "platform/core/EventRecorder.h"

#include <cmath>
#include <cstdio>

namespace ecto {

std::string JsonLine::Quote(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void JsonLine::Key(std::string_view key) {
    // A length of 1 is the opening brace alone, so the first key gets no comma.
    if (_text.size() > 1) _text += ",";
    _text += Quote(key);
    _text += ":";
}

JsonLine& JsonLine::Str(std::string_view key, std::string_view value) {
    Key(key);
    _text += Quote(value);
    return *this;
}

JsonLine& JsonLine::Num(std::string_view key, double value) {
    Key(key);
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) {
        _text += "null";
        return *this;
    }
    char buf[32];
    // Nine significant digits: 0.5 stays 0.5, but 1234567891 becomes 1.23456789e+09.
    std::snprintf(buf, sizeof buf, "%.9g", value);
    _text += buf;
    return *this;
}

JsonLine& JsonLine::Bool(std::string_view key, bool value) {
    Key(key);
    _text += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::Null(std::string_view key) {
    Key(key);
    _text += "null";
    return *this;
}

// The value goes in unquoted and unchecked, so the caller must pass valid JSON.
JsonLine& JsonLine::Raw(std::string_view key, std::string_view json) {
    Key(key);
    _text += json;
    return *this;
}

}  // namespace ecto
