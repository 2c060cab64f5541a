#include "services/ServerSettings.h"

#include <climits>
#include <cstddef>
#include <exception>

#include "detectors/core/DataParamsMainDevice.h"
#include "platform/core/Random.h"
#include "platform/json/JsonValue.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {

namespace {

// The first element whose "version" is `wanted`; missing when none is.
JsonValue FirstOfVersion(const JsonValue& params, std::size_t count, int wanted) {
    for (std::size_t i = 0; i < count; ++i) {
        JsonValue set = params[i];
        if (set["version"].AsInt() == wanted) return set;
    }
    return {};
}

void ApplyParams(const JsonValue& data, PrefStore& prefs, Random& random) {
    const int live = data["liveparamversion"].AsInt();
    if (!data.Has("params")) return;
    const JsonValue params = data["params"];
    const std::size_t count = params.Count();  // a type error unless it is an array
    if (count == 0) return;

    const int stored = prefs.GetInt("maindeviceparams_version", -1);
    JsonValue chosen;
    if (live != 0) {
        chosen = FirstOfVersion(params, count, live);
    } else if (stored == -1) {
        const int n = count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
        chosen = params[static_cast<std::size_t>(random.Range(0, n))];
    } else {
        chosen = FirstOfVersion(params, count, stored);
    }
    if (chosen.IsMissing()) return;
    DataParamsMainDevice::version(chosen["version"].AsInt());
    DataParamsMainDevice::SetServerData(chosen);
}

}  // namespace

ServerSettings::Outcome ServerSettings::Apply(std::string_view body, PrefStore& prefs, Random& random) {
    int others = prefs.GetInt("othersState", 0);
    if (body.empty()) return Outcome::Empty;

    JsonParseResult parsed = JsonValue::Parse(body);
    if (!parsed.Ok()) return Outcome::Unusable;
    const JsonValue& root = parsed.value;
    if (!root.IsObject()) return Outcome::Unusable;
    // Any number passes, 0 included; false, null, a text or a missing member do not.
    const JsonValue version = root["version"];
    if (!version.IsNumber()) return Outcome::Unusable;
    const int v = version.AsInt();
    if (!root.Has("data")) return Outcome::NoData;

    try {
        const JsonValue data = root["data"];
        if (data.Has("canShowRate")) prefs.SetInt("canShowRate", data["canShowRate"].AsBool() ? 1 : 0);
        const int n = data.Has("othersState") ? data["othersState"].AsInt() : 0;
        if (data.Has("timeforinterstitial")) prefs.SetInt("TimeForInterstitial", data["timeforinterstitial"].AsInt());
        ApplyParams(data, prefs, random);
        if (prefs.GetInt("version", 0) < v) {
            prefs.SetInt("version", v);
            others = n;
        }
        prefs.SetInt("othersState", others);
    } catch (const std::exception&) {
        return Outcome::Failed;
    }
    return Outcome::Applied;
}

}  // namespace ecto
