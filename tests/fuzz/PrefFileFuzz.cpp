// Feeds arbitrary bytes to the preference file parser. Beyond never crashing: whatever it accepts
// must format and parse back to the same entries, so a file the app rewrites stays readable.
// Random bytes almost never carry a right checksum, so each input is also tried as the body of
// a file, with a correct end line appended, to reach the parsing of the entries.
//
// Seeds worth giving it: any file the store writes (see the format at the top of
// platform/prefs/PrefStore.cpp). Run: ./PrefFileFuzz -max_total_time=60 corpus/
#include "platform/prefs/PrefStore.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= static_cast<unsigned char>(ch);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The body plus an end line counting one entry per line after the header.
std::string WithEndLine(std::string_view body) {
    size_t lines = 0;
    for (char ch : body) lines += ch == '\n';
    char end[48];
    std::snprintf(end, sizeof end, "end %zu %08x\n", lines == 0 ? 0 : lines - 1, static_cast<unsigned>(Crc32(body)));
    return std::string(body) + end;
}

void Check(std::string_view bytes) {
    ecto::PrefEntries entries;
    std::string why;
    if (!ecto::PrefStore::ParseFile(bytes, entries, &why)) {
        if (why.empty()) std::abort();  // the log line would say nothing
        return;
    }
    const std::string rewritten = ecto::PrefStore::FormatFile(entries);
    ecto::PrefEntries again;
    if (!ecto::PrefStore::ParseFile(rewritten, again) || !SameEntries(entries, again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    if (bytes.empty() || bytes.back() == '\n') Check(WithEndLine(bytes));
    return 0;
}
