#pragma once
// What crosses the Java bridge: a handle to a Java object (generation-counted, so a handle
// kept after the object is gone reads as stale instead of reaching another object), and a
// value that is either a string or such a handle. The app passes strings and handles as
// arguments and reads one value back; null is an empty string with no handle.
#include <cstdint>
#include <string>
#include <utility>

namespace ecto {

struct JavaObject {
    uint32_t index = 0;  // 0: no object
    uint32_t generation = 0;
    bool Valid() const { return index != 0; }
    bool operator==(const JavaObject&) const = default;
};

class JavaValue {
public:
    JavaValue() = default;
    JavaValue(std::string text) : _text(std::move(text)) {}
    JavaValue(const char* text) : _text(text ? text : "") {}
    JavaValue(JavaObject object) : _object(object) {}

    bool IsObject() const { return _object.Valid(); }
    const std::string& Text() const { return _text; }
    JavaObject Object() const { return _object; }

private:
    std::string _text;
    JavaObject _object;
};

}  // namespace ecto
