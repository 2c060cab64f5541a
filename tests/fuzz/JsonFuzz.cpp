// Fuzzes the JSON reader: Parse, then a walk that reads every value every way. Type errors
// are expected outcomes (the document reports them); a crash, a sanitizer report, any exception
// or a broken invariant (checked with abort) is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/json/JsonValue.h"

namespace {

using ecto::JsonValue;

void Check(bool ok) {
    if (!ok) std::abort();
}

void Walk(const JsonValue& v, int depth) {
    Check(depth <= JsonValue::kMaxDepth);
    int kinds = v.IsNull() + v.IsBool() + v.IsNumber() + v.IsString() + v.IsArray() + v.IsObject();
    Check(kinds == 1);
    Check(!v.IsInteger() || v.IsNumber());

    (void)v.AsInt();
    (void)v.AsFloat();
    (void)v.AsDouble();
    (void)v.AsBool();
    (void)v.AsString();
    (void)v.Has("version");
    (void)v["data"]["params"][0].AsInt();
    Check(v.Failed() == !v.Error().empty());

    if (v.IsArray()) {
        std::size_t n = v.Count();
        for (std::size_t i = 0; i < n; ++i) Walk(v[i], depth + 1);
        Check(v[n].IsMissing());
    } else if (v.IsObject()) {
        for (const std::string& name : v.MemberNames()) {
            Check(v.Has(name));
            Walk(v[name], depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ecto::JsonParseResult parsed = JsonValue::Parse(text);
    if (!parsed.Ok()) {
        Check(parsed.value.IsMissing());
        return 0;
    }
    Check(!parsed.value.Failed());
    Walk(parsed.value, 0);
    // Every walk reads every value as every kind, so every document ends with a type error.
    Check(parsed.value.Failed());
    return 0;
}
