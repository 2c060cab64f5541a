// Fuzzes the settings processing from an answer body to stored preferences: an in-memory store,
// a seeded draw and the EMF meter's tuning record, exactly as the app runs it after a request.
// Failures part-way are expected outcomes; a crash, a sanitizer report, an escaped exception or a
// broken rule (checked with abort) is a bug. The rules checked:
//   - a body that is refused outright (empty, not JSON, no usable "version", no "data") stores
//     nothing;
//   - a body processed to the end always writes "othersState";
//   - the parameter set in force is always the one stored ("maindeviceparams_version").
//
// Seeds worth giving it: a few settings answers (see tests/services/ServerSettingsTest.cpp).
// Run: ./SettingsFuzz -max_total_time=60 corpus/
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/core/Random.h"
#include "platform/prefs/PrefStore.h"
#include "services/ServerSettings.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using ecto::ServerSettings;
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    // One store for the whole run, emptied per input; each input's own tuning record is loaded
    // from it.
    static ecto::PrefStore prefs = ecto::PrefStore::InMemory();
    prefs.DeleteAll();
    // Half the inputs meet an installation that already holds a set and a settings version.
    const bool installed = size % 2 == 1;
    if (installed) {
        prefs.SetInt("version", 3);
        prefs.SetInt("othersState", 1);
        prefs.SetInt("maindeviceparams_version", 8);
    }
    const std::size_t before = prefs.KeyCount();
    ecto::DataParamsMainDevice tuning;
    tuning.Init(prefs);
    ecto::Random random(size);

    std::string refused;
    const ServerSettings::Outcome outcome = ServerSettings::Apply(body, prefs, random, tuning, &refused);
    switch (outcome) {
        case ServerSettings::Outcome::Empty:
        case ServerSettings::Outcome::Unusable:
        case ServerSettings::Outcome::NoData:
            Check(prefs.KeyCount() == before);
            break;
        case ServerSettings::Outcome::Applied:
            Check(prefs.HasKey("othersState"));
            Check(prefs.GetInt("version", 0) >= (installed ? 3 : 0));
            break;
        case ServerSettings::Outcome::Failed:
            break;
    }
    Check(tuning.version() == prefs.GetInt("maindeviceparams_version", installed ? 8 : 0));
    // Whatever the server sends, the meter never gets a value no tuning means.
    for (int band = 0; band < ecto::DataParamsMainDevice::kBands; ++band) {
        Check(tuning.BeepDelay(band) >= 0.05f);
        Check(tuning.Gravity(band) >= 0 && tuning.Gravity(band) <= 10);
        Check(tuning.Multiplier(band) >= 0 && tuning.Multiplier(band) <= 10);
    }
    return 0;
}
