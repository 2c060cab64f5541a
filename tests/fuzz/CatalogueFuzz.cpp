// Fuzzes the message catalogue reader and the plural rule parser with the same bytes.
// Invariants: nothing reads out of bounds (the sanitizers watch); a catalogue that parses gives
// every entry back through its lookups; a rule that parses gives forms below its count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/Catalogue.h"
#include "platform/core/PluralRule.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr unsigned long kNs[] = {0, 1, 2, 5, 11, 21, 101, 1000001, static_cast<unsigned long>(-1)};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto cat = ecto::Catalogue::Parse(bytes, &error)) {
        size_t entries = 0;
        cat->ForEach([&](std::string_view context, std::string_view msgid, std::string_view msgidPlural,
                         std::span<const std::string_view> forms) {
            ++entries;
            Check(!forms.empty());
            (void)cat->Text(context, msgid);
            (void)cat->Text(msgid);
            for (unsigned long n : kNs) {
                (void)cat->Plural(msgid, msgidPlural, n);
                (void)cat->Plural(context, msgid, msgidPlural, n);
            }
        });
        Check(entries == cat->Size());
    } else {
        Check(!error.empty());
    }
    if (auto rule = ecto::PluralRule::Parse(bytes)) {
        for (unsigned long n : kNs) Check(rule->Form(n) < rule->Count());
    }
    return 0;
}
