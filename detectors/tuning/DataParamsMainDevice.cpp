#include "detectors/tuning/DataParamsMainDevice.h"

#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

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
        const char* key;
        const char* member;
        int32_t* i;  // exactly one of i and f is set
        float* f;
        float def;
        double lo, hi;  // the sane range, inclusive
        bool needed;    // a missing or refused value takes `def`, not 0
        bool Sane(double v) const { return std::isfinite(v) && v >= lo && v <= hi; }
    };
    using P = DataParamsMainDevice;
    static const std::array<Entry, 23>& All() {
        static const std::array<Entry, 23> table{{
            {"maindeviceparams_version", "version", &P::_version, nullptr, 0, INT32_MIN, INT32_MAX, false},
            {"maindeviceparams_gravity0", "gravity0", nullptr, &P::_gravity0, 0.04f, 0, 10, false},
            {"maindeviceparams_gravity1", "gravity1", nullptr, &P::_gravity1, 0.09f, 0, 10, false},
            {"maindeviceparams_gravity2", "gravity2", nullptr, &P::_gravity2, 0.08f, 0, 10, false},
            {"maindeviceparams_gravity3", "gravity3", nullptr, &P::_gravity3, 0, 0, 10, false},
            {"maindeviceparams_gravity4", "gravity4", nullptr, &P::_gravity4, 0, 0, 10, false},
            {"maindeviceparams_gravity5", "gravity5", nullptr, &P::_gravity5, 0.09f, 0, 10, false},
            {"maindeviceparams_beepdelay0", "beepdelay0", nullptr, &P::_beepdelay0, 1, 0.05, 60, true},
            {"maindeviceparams_beepdelay1", "beepdelay1", nullptr, &P::_beepdelay1, 0.8f, 0.05, 60, true},
            {"maindeviceparams_beepdelay2", "beepdelay2", nullptr, &P::_beepdelay2, 0.6f, 0.05, 60, true},
            {"maindeviceparams_beepdelay3", "beepdelay3", nullptr, &P::_beepdelay3, 0.6f, 0.05, 60, true},
            {"maindeviceparams_beepdelay4", "beepdelay4", nullptr, &P::_beepdelay4, 0.4f, 0.05, 60, true},
            {"maindeviceparams_beepdelay5", "beepdelay5", nullptr, &P::_beepdelay5, 0.2f, 0.05, 60, true},
            {"maindeviceparams_multiplier0", "multiplier0", nullptr, &P::_multiplier0, 0.004f, 0, 10, false},
            {"maindeviceparams_multiplier1", "multiplier1", nullptr, &P::_multiplier1, 0, 0, 10, false},
            {"maindeviceparams_multiplier2", "multiplier2", nullptr, &P::_multiplier2, 0.0035f, 0, 10, false},
            {"maindeviceparams_multiplier3", "multiplier3", nullptr, &P::_multiplier3, 0.003f, 0, 10, false},
            {"maindeviceparams_multiplier4", "multiplier4", nullptr, &P::_multiplier4, 0.002f, 0, 10, false},
            {"maindeviceparams_multiplier5", "multiplier5", nullptr, &P::_multiplier5, 0, 0, 10, false},
            {"maindeviceparams_differencelimit", "differencelimit", &P::_differencelimit, nullptr, 150, 0, 1000, false},
            {"maindeviceparams_sensitivity", "sensitivity", nullptr, &P::_sensitivity, 0.03f, 0, 100, false},
            {"maindeviceparams_accelerometerpower1", "accelerometerpower1", nullptr, &P::_accelerometerpower1, 0.2f, 0,
             100, false},
            {"maindeviceparams_accelerometerpower2", "accelerometerpower2", nullptr, &P::_accelerometerpower2, 0.5f, 0,
             100, false},
        }};
        return table;
    }
};

namespace {
void Append(std::string* list, const char* name) {
    if (!list) return;
    if (!list->empty()) *list += ", ";
    *list += name;
}
}  // namespace

void DataParamsMainDevice::Init(PrefStore& prefs, Log* log) {
    // The record lasts one engine run: the engine's teardown forgets the store with the engine.
    Engine::ResetAtTeardown(&Detach);
    _prefs = &prefs;
    // Only a missing key means "never stored": a stored version 0 is a real set.
    if (prefs.GetInt("maindeviceparams_version", -1) == -1) {
        RestoreDefaults();
        return;
    }
    std::string refused;
    for (const auto& e : DataParamsTable::All()) {
        const bool stored = prefs.HasKey(e.key);
        // A missing key reads as 0, as it always has, except where 0 means no tuning at all.
        const double missing = e.needed ? e.def : 0;
        const double v = !stored ? missing : e.i ? prefs.GetInt(e.key, 0) : prefs.GetFloat(e.key, NAN);
        const bool sane = e.Sane(v);
        if (stored && !sane) Append(&refused, e.member);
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
    for (const auto& e : DataParamsTable::All()) {
        if (e.i == &_version) continue;
        const JsonValue member = jsonParams[e.member];
        // Missing, null and non-numbers read as 0, so one odd member never stops the rest of the
        // set from being applied; a number outside the sane range is refused: the field keeps
        // its value and nothing is stored for it.
        double v = 0;
        if (member.IsNumber()) {
            v = member.AsDouble();
            if (!e.Sane(v)) {
                Append(&refused, e.member);
                if (!e.needed) continue;
            }
        }
        if (e.needed && !e.Sane(v)) v = e.def;
        if (e.i)
            Store(*e.i, e.key, static_cast<int32_t>(v));
        else
            Store(*e.f, e.key, static_cast<float>(v));
    }
    return refused;
}

void DataParamsMainDevice::Detach() {
    RestoreDefaults();
    _prefs = nullptr;
}

void DataParamsMainDevice::RestoreDefaults() {
    for (const auto& e : DataParamsTable::All()) {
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

float DataParamsMainDevice::Gravity(int band) {
    assert(band >= 0 && band < kBands && "a band of the reading is 0 to 5");
    const float v[kBands] = {_gravity0, _gravity1, _gravity2, _gravity3, _gravity4, _gravity5};
    return v[band];
}

float DataParamsMainDevice::BeepDelay(int band) {
    assert(band >= 0 && band < kBands && "a band of the reading is 0 to 5");
    const float v[kBands] = {_beepdelay0, _beepdelay1, _beepdelay2, _beepdelay3, _beepdelay4, _beepdelay5};
    // Set through a setter, a delay could still be 0 or less: a beep every frame. The band's
    // built-in delay then.
    const auto& e = DataParamsTable::All()[static_cast<std::size_t>(7 + band)];
    return e.Sane(v[band]) ? v[band] : e.def;
}

float DataParamsMainDevice::Multiplier(int band) {
    assert(band >= 0 && band < kBands && "a band of the reading is 0 to 5");
    const float v[kBands] = {_multiplier0, _multiplier1, _multiplier2, _multiplier3, _multiplier4, _multiplier5};
    return v[band];
}

}  // namespace ecto
