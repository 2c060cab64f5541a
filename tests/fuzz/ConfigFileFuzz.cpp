// Fuzzes the config file parser with a key of every type. Invariants: a text with errors
// changes nothing; a text without errors gives a config whose dump reads back to the same
// dump. The app's own key table is run too, so its rows see the same inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/config/Config.h"

namespace {

using ecto::Config;
using ecto::ConfigKey;
using ecto::ConfigType;

const ConfigKey kFuzzKeys[] = {
    {.name = "s", .type = ConfigType::String, .defaultValue = "x", .doc = "string"},
    {.name = "i", .type = ConfigType::Int, .defaultValue = "1", .doc = "int"},
    {.name = "f", .type = ConfigType::Float, .defaultValue = "0.5", .doc = "float"},
    {.name = "b", .type = ConfigType::Bool, .defaultValue = "no", .doc = "bool"},
    {.name = "c", .type = ConfigType::Choice, .defaultValue = "p", .doc = "choice", .choices = {"p", "q r"}},
    {.name = "k", .type = ConfigType::String, .defaultValue = "", .doc = "secret", .secret = true},
};

void Check(bool ok) {
    if (!ok) std::abort();
}

void Run(std::span<const ConfigKey> keys, std::string_view text) {
    Config config(keys);
    std::string before = config.Dump();
    ecto::ConfigResult result = config.LoadText(text, "fuzz");
    if (!result.Ok()) {
        Check(config.Dump() == before);
        return;
    }
    std::string dump = config.Dump();
    Config back(keys);
    Check(back.LoadText(dump, "dump").Ok());
    Check(back.Dump() == dump);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Run(kFuzzKeys, text);
    Run(ecto::ConfigKeys::All(), text);
    return 0;
}
