// Feeds arbitrary bytes to the preference file parser. Beyond never crashing: whatever it accepts
// must format and parse back to the same entries, so a file the app rewrites stays readable.
//
// Seeds worth giving it: any file the store writes (see the format at the top of
// platform/prefs/PrefStore.cpp). Run: ./PrefFileFuzz -max_total_time=60 corpus/
#include "platform/prefs/PrefStore.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool SameEntries(const ecto::PrefEntries& a, const ecto::PrefEntries& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
        if (const float* fa = std::get_if<float>(&ia->second)) {
            const float fb = std::get<float>(ib->second);
            // A NaN's payload may not survive; every other float must keep its bits.
            if (std::isnan(*fa) ? !std::isnan(fb) : std::bit_cast<uint32_t>(*fa) != std::bit_cast<uint32_t>(fb)) {
                return false;
            }
        } else if (ia->second != ib->second) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ecto::PrefEntries entries;
    std::string why;
    if (!ecto::PrefStore::ParseFile(bytes, entries, &why)) {
        if (why.empty()) std::abort();  // the log line would say nothing
        return 0;
    }
    const std::string rewritten = ecto::PrefStore::FormatFile(entries);
    ecto::PrefEntries again;
    if (!ecto::PrefStore::ParseFile(rewritten, again) || !SameEntries(entries, again)) std::abort();
    return 0;
}
