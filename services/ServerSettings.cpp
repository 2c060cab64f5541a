#include "services/ServerSettings.h"

#include <climits>
#include <cstddef>

#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/core/Random.h"
#include "platform/json/JsonValue.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {

namespace {

// The first element whose "version" is `wanted`; missing when none is (or when one fails).
JsonValue FirstOfVersion(const JsonValue& params, std::size_t count, int wanted) {
    for (std::size_t i = 0; i < count; ++i) {
        JsonValue set = params[i];
        const int version = set["version"].AsInt();
        if (params.Failed()) return {};
        if (version == wanted) return set;
    }
    return {};
}

// Chooses and applies one parameter set; false on a member of the wrong kind, which stops the
// whole exchange (nothing after it is stored).
bool ApplyParams(const JsonValue& data, PrefStore& prefs, Random& random) {
    const int live = data["liveparamversion"].AsInt();
    if (data.Failed()) return false;
    if (!data.Has("params")) return true;
    const JsonValue params = data["params"];
    const std::size_t count = params.Count();  // a type error unless it is an array
    if (params.Failed()) return false;
    if (count == 0) return true;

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
    if (params.Failed()) return false;
    if (chosen.IsMissing()) return true;
    const int version = chosen["version"].AsInt();
    // A chosen set that is not an object (or has a version of the wrong kind) applies nothing.
    if (chosen.Failed()) return false;
    DataParamsMainDevice::version(version);
    DataParamsMainDevice::SetServerData(chosen);
    return true;
}

// Steps on "data" after the version gate. Each member is read and checked before it is stored,
// so a failure keeps exactly what came before it.
ServerSettings::Outcome ApplyData(const JsonValue& data, int v, int others, PrefStore& prefs, Random& random) {
    using Outcome = ServerSettings::Outcome;
    if (data.Has("canShowRate")) {
        const bool rate = data["canShowRate"].AsBool();
        if (data.Failed()) return Outcome::Failed;
        prefs.SetInt("canShowRate", rate ? 1 : 0);
    }
    const int n = data.Has("othersState") ? data["othersState"].AsInt() : 0;
    if (data.Failed()) return Outcome::Failed;
    if (data.Has("timeforinterstitial")) {
        const int cooldown = data["timeforinterstitial"].AsInt();
        if (data.Failed()) return Outcome::Failed;
        prefs.SetInt("TimeForInterstitial", cooldown);
    }
    if (!ApplyParams(data, prefs, random)) return Outcome::Failed;
    if (prefs.GetInt("version", 0) < v) {
        prefs.SetInt("version", v);
        others = n;
    }
    prefs.SetInt("othersState", others);
    return Outcome::Applied;
}

}  // namespace

ServerSettings::Outcome ServerSettings::Apply(std::string_view body, PrefStore& prefs, Random& random) {
    const int others = prefs.GetInt("othersState", 0);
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
    return ApplyData(root["data"], v, others, prefs, random);
}

}  // namespace ecto
