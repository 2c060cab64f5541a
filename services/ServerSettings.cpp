#include "services/ServerSettings.h"

#include <climits>
#include <cstddef>
#include <string>

#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/core/Random.h"
#include "platform/json/JsonValue.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {

namespace {

// A number member as a 32-bit integer. A number outside that range (1e308, -1e20) is refused
// like a member of the wrong kind, not clamped: clamped, it would pass for a real value (a
// version no later one could beat, a pause that holds nothing back). `refused` names it.
bool Integer(const JsonValue& v, int& out, std::string* refused) {
    if (v.IsNumber()) {
        const double d = v.AsDouble();
        if (!(d > -2147483649.0 && d < 2147483648.0)) {
            if (refused) *refused = v.Path() + " is outside the 32-bit range";
            return false;
        }
    }
    out = v.AsInt();
    return !v.Failed();
}

// The first element whose "version" is `wanted`; missing when none is (or when one fails).
JsonValue FirstOfVersion(const JsonValue& params, std::size_t count, int wanted, std::string* refused) {
    for (std::size_t i = 0; i < count; ++i) {
        JsonValue set = params[i];
        int version = 0;
        if (!Integer(set["version"], version, refused)) return {};
        if (version == wanted) return set;
    }
    return {};
}

// Chooses and applies one parameter set; false on a member of the wrong kind, which stops the
// whole exchange (nothing after it is stored).
bool ApplyParams(const JsonValue& data, PrefStore& prefs, Random& random, DataParamsMainDevice& tuning,
                 std::string* refused) {
    int live = 0;
    if (!Integer(data["liveparamversion"], live, refused)) return false;
    if (!data.Has("params")) return true;
    const JsonValue params = data["params"];
    const std::size_t count = params.Count();  // a type error unless it is an array
    if (params.Failed()) return false;
    if (count == 0) return true;

    const int stored = prefs.GetInt("maindeviceparams_version", -1);
    JsonValue chosen;
    if (live != 0) {
        chosen = FirstOfVersion(params, count, live, refused);
    } else if (stored == -1) {
        const int n = count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
        chosen = params[static_cast<std::size_t>(random.Range(0, n))];
    } else {
        chosen = FirstOfVersion(params, count, stored, refused);
    }
    if (params.Failed() || (refused && !refused->empty())) return false;
    if (chosen.IsMissing()) return true;
    int version = 0;
    // A chosen set that is not an object (or has a version of the wrong kind) applies nothing.
    if (!Integer(chosen["version"], version, refused)) return false;
    tuning.version(version);
    const std::string outOfRange = tuning.SetServerData(chosen);
    if (refused && !outOfRange.empty()) *refused = chosen.Path() + ": out of range, not applied: " + outOfRange;
    return true;
}

// Steps on "data" after the version gate. Each member is read and checked before it is stored,
// so a failure keeps exactly what came before it.
ServerSettings::Outcome ApplyData(const JsonValue& data, int v, int others, PrefStore& prefs, Random& random,
                                  DataParamsMainDevice& tuning, std::string* refused) {
    using Outcome = ServerSettings::Outcome;
    if (data.Has("canShowRate")) {
        const bool rate = data["canShowRate"].AsBool();
        if (data.Failed()) return Outcome::Failed;
        prefs.SetInt("canShowRate", rate ? 1 : 0);
    }
    int n = 0;
    if (data.Has("othersState") && !Integer(data["othersState"], n, refused)) return Outcome::Failed;
    if (data.Failed()) return Outcome::Failed;
    if (data.Has("timeforinterstitial")) {
        int cooldown = 0;
        if (!Integer(data["timeforinterstitial"], cooldown, refused)) return Outcome::Failed;
        prefs.SetInt("TimeForInterstitial", cooldown);
    }
    // Range refusals inside the parameter set are reported, but stop nothing: the set's other
    // members were applied.
    std::string inSet;
    const bool paramsOk = ApplyParams(data, prefs, random, tuning, &inSet);
    if (refused) *refused = inSet;
    if (!paramsOk) return Outcome::Failed;
    if (prefs.GetInt("version", 0) < v) {
        prefs.SetInt("version", v);
        others = n;
    }
    prefs.SetInt("othersState", others);
    return Outcome::Applied;
}

}  // namespace

ServerSettings::Outcome ServerSettings::Apply(std::string_view body, PrefStore& prefs, Random& random,
                                              DataParamsMainDevice& tuning, std::string* refused) {
    const int others = prefs.GetInt("othersState", 0);
    if (body.empty()) return Outcome::Empty;

    JsonParseResult parsed = JsonValue::Parse(body);
    if (!parsed.Ok()) return Outcome::Unusable;
    const JsonValue& root = parsed.value;
    if (!root.IsObject()) return Outcome::Unusable;
    // Any number passes, 0 included; false, null, a text or a missing member do not.
    const JsonValue version = root["version"];
    if (!version.IsNumber()) return Outcome::Unusable;
    int v = 0;
    if (!Integer(version, v, refused)) return Outcome::Unusable;
    if (!root.Has("data")) return Outcome::NoData;
    return ApplyData(root["data"], v, others, prefs, random, tuning, refused);
}

}  // namespace ecto
