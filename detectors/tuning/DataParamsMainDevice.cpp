#include "detectors/tuning/DataParamsMainDevice.h"

#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/json/JsonValue.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {

// Every field in declaration order with its preference key, its member name in a parameter-set
// object, its default and the range a sane value lies in, so loading, restoring and server
// replacement are one loop each.
//
// The ranges keep a value that no tuning means (a needle driven away by a negative gravity, a
// gain of 1e38, a beep every frame) out of the meter, wherever it comes from: a value outside
// them, stored or sent, is refused. A beep delay must be there at all: a missing or refused one
// takes the built-in value of its band (a delay of 0 beeps every frame).
struct DataParamsTable {
    struct Entry {
        std::string key;
        std::string member;
        int32_t* i;  // exactly one of i and f is set
        float* f;
        float def;
        double lo, hi;  // the sane range, inclusive
        bool needed;    // a missing or refused value takes `def`, not 0
        bool Sane(double v) const { return std::isfinite(v) && v >= lo && v <= hi; }
    };
    using P = DataParamsMainDevice;
    static constexpr double kBeepDelayLo = 0.05, kBeepDelayHi = 60;

    // version, then gravity0..5, beepdelay0..5, multiplier0..5 (one band record's field each),
    // then the global values: the order the settings exchange reads a parameter-set object in.
    static std::vector<Entry> All(P& p) {
        std::vector<Entry> t;
        {
            t.push_back({"maindeviceparams_version", "version", &p._version, nullptr, 0, INT32_MIN, INT32_MAX, false});
            auto bandField = [&t, &p](const char* name, float P::Band::*field, double lo, double hi, bool needed) {
                for (int band = 0; band < P::kBands; ++band) {
                    const std::string member = name + std::to_string(band);
                    t.push_back({"maindeviceparams_" + member, member, nullptr,
                                 &(p._bands[static_cast<std::size_t>(band)].*field),
                                 P::kDefaultBands[static_cast<std::size_t>(band)].*field, lo, hi, needed});
                }
            };
            bandField("gravity", &P::Band::gravity, 0, 10, false);
            bandField("beepdelay", &P::Band::beepdelay, kBeepDelayLo, kBeepDelayHi, true);
            bandField("multiplier", &P::Band::multiplier, 0, 10, false);
            t.push_back({"maindeviceparams_differencelimit", "differencelimit", &p._differencelimit, nullptr, 150, 0,
                         1000, false});
            t.push_back(
                {"maindeviceparams_sensitivity", "sensitivity", nullptr, &p._sensitivity, 0.03f, 0, 100, false});
            t.push_back({"maindeviceparams_accelerometerpower1", "accelerometerpower1", nullptr,
                         &p._accelerometerpower1, 0.2f, 0, 100, false});
            t.push_back({"maindeviceparams_accelerometerpower2", "accelerometerpower2", nullptr,
                         &p._accelerometerpower2, 0.5f, 0, 100, false});
        }
        return t;
    }
    static bool SaneBeepDelay(double v) { return std::isfinite(v) && v >= kBeepDelayLo && v <= kBeepDelayHi; }
};

DataParamsMainDevice& DataParamsMainDevice::Of(Engine& engine) { return engine.Record<DataParamsMainDevice>(); }

namespace {
void Append(std::string* list, const char* name) {
    if (!list) return;
    if (!list->empty()) *list += ", ";
    *list += name;
}
}  // namespace

void DataParamsMainDevice::Init(PrefStore& prefs, Log* log) {
    _prefs = &prefs;
    // Only a missing key means "never stored": a stored version 0 is a real set.
    if (prefs.GetInt("maindeviceparams_version", -1) == -1) {
        RestoreDefaults();
        return;
    }
    std::string refused;
    for (const auto& e : DataParamsTable::All(*this)) {
        const bool stored = prefs.HasKey(e.key);
        // A missing key reads as 0, as it always has, except where 0 means no tuning at all.
        const double missing = e.needed ? e.def : 0;
        const double v = !stored ? missing : e.i ? prefs.GetInt(e.key, 0) : prefs.GetFloat(e.key, NAN);
        const bool sane = e.Sane(v);
        if (stored && !sane) Append(&refused, e.member.c_str());
        const double use = sane ? v : stored ? e.def : missing;
        if (e.i)
            *e.i = static_cast<int32_t>(use);
        else
            *e.f = static_cast<float>(use);
    }
    if (log && !refused.empty())
        log->Warn("Tuning values out of range in the preferences, their defaults used instead: " + refused);
}

std::string DataParamsMainDevice::SetServerData(const JsonValue& jsonParams) {
    std::string refused;
    for (const auto& e : DataParamsTable::All(*this)) {
        if (e.i == &_version) continue;
        const JsonValue member = jsonParams[e.member];
        // Missing, null and non-numbers read as 0, so one odd member never stops the rest of the
        // set from being applied; a number outside the sane range is refused: the field keeps
        // its value and nothing is stored for it.
        double v = 0;
        if (member.IsNumber()) {
            v = member.AsDouble();
            if (!e.Sane(v)) {
                Append(&refused, e.member.c_str());
                if (!e.needed) continue;
            }
        }
        if (e.needed && !e.Sane(v)) v = e.def;
        if (e.i)
            Store(*e.i, e.key.c_str(), static_cast<int32_t>(v));
        else
            Store(*e.f, e.key.c_str(), static_cast<float>(v));
    }
    return refused;
}

void DataParamsMainDevice::RestoreDefaults() {
    for (const auto& e : DataParamsTable::All(*this)) {
        if (e.i)
            *e.i = static_cast<int32_t>(e.def);
        else
            *e.f = e.def;
    }
}

void DataParamsMainDevice::Store(int32_t& field, const char* key, int32_t value) {
    assert(_prefs && "DataParamsMainDevice::Init(prefs) must run before a parameter is set: setters store at once");
    field = value;
    if (_prefs) _prefs->SetInt(key, value);
}

void DataParamsMainDevice::Store(float& field, const char* key, float value) {
    assert(_prefs && "DataParamsMainDevice::Init(prefs) must run before a parameter is set: setters store at once");
    field = value;
    if (_prefs) _prefs->SetFloat(key, value);
}

const DataParamsMainDevice::Band& DataParamsMainDevice::GetBand(int band) const {
    assert(band >= 0 && band < kBands && "a band of the reading is 0 to 5");
    return _bands[static_cast<std::size_t>(band)];
}

float DataParamsMainDevice::BeepDelay(int band) const {
    // Set through SetBand, a delay could still be 0 or less: a beep every frame. The band's
    // built-in delay then.
    const float v = GetBand(band).beepdelay;
    return DataParamsTable::SaneBeepDelay(v) ? v : kDefaultBands[static_cast<std::size_t>(band)].beepdelay;
}

void DataParamsMainDevice::SetBand(int band, const Band& values) {
    assert(band >= 0 && band < kBands && "a band of the reading is 0 to 5");
    Band& b = _bands[static_cast<std::size_t>(band)];
    const std::string n = std::to_string(band);
    Store(b.gravity, ("maindeviceparams_gravity" + n).c_str(), values.gravity);
    Store(b.beepdelay, ("maindeviceparams_beepdelay" + n).c_str(), values.beepdelay);
    Store(b.multiplier, ("maindeviceparams_multiplier" + n).c_str(), values.multiplier);
}

}  // namespace ecto
