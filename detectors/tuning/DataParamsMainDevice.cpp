#include "detectors/tuning/DataParamsMainDevice.h"

#include <array>
#include <cassert>

#include "platform/core/Engine.h"
#include "platform/json/JsonValue.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {

// Every field in declaration order with its preference key, its member name in a parameter-set
// object and its default, so loading, restoring and server replacement are one loop each.
struct DataParamsTable {
    struct Entry {
        const char* key;
        const char* member;
        int32_t* i;  // exactly one of i and f is set
        float* f;
        float def;
    };
    using P = DataParamsMainDevice;
    static const std::array<Entry, 23>& All() {
        static const std::array<Entry, 23> table{{
            {"maindeviceparams_version", "version", &P::_version, nullptr, 0},
            {"maindeviceparams_gravity0", "gravity0", nullptr, &P::_gravity0, 0.04f},
            {"maindeviceparams_gravity1", "gravity1", nullptr, &P::_gravity1, 0.09f},
            {"maindeviceparams_gravity2", "gravity2", nullptr, &P::_gravity2, 0.08f},
            {"maindeviceparams_gravity3", "gravity3", nullptr, &P::_gravity3, 0},
            {"maindeviceparams_gravity4", "gravity4", nullptr, &P::_gravity4, 0},
            {"maindeviceparams_gravity5", "gravity5", nullptr, &P::_gravity5, 0.09f},
            {"maindeviceparams_beepdelay0", "beepdelay0", nullptr, &P::_beepdelay0, 1},
            {"maindeviceparams_beepdelay1", "beepdelay1", nullptr, &P::_beepdelay1, 0.8f},
            {"maindeviceparams_beepdelay2", "beepdelay2", nullptr, &P::_beepdelay2, 0.6f},
            {"maindeviceparams_beepdelay3", "beepdelay3", nullptr, &P::_beepdelay3, 0.6f},
            {"maindeviceparams_beepdelay4", "beepdelay4", nullptr, &P::_beepdelay4, 0.4f},
            {"maindeviceparams_beepdelay5", "beepdelay5", nullptr, &P::_beepdelay5, 0.2f},
            {"maindeviceparams_multiplier0", "multiplier0", nullptr, &P::_multiplier0, 0.004f},
            {"maindeviceparams_multiplier1", "multiplier1", nullptr, &P::_multiplier1, 0},
            {"maindeviceparams_multiplier2", "multiplier2", nullptr, &P::_multiplier2, 0.0035f},
            {"maindeviceparams_multiplier3", "multiplier3", nullptr, &P::_multiplier3, 0.003f},
            {"maindeviceparams_multiplier4", "multiplier4", nullptr, &P::_multiplier4, 0.002f},
            {"maindeviceparams_multiplier5", "multiplier5", nullptr, &P::_multiplier5, 0},
            {"maindeviceparams_differencelimit", "differencelimit", &P::_differencelimit, nullptr, 150},
            {"maindeviceparams_sensitivity", "sensitivity", nullptr, &P::_sensitivity, 0.03f},
            {"maindeviceparams_accelerometerpower1", "accelerometerpower1", nullptr, &P::_accelerometerpower1, 0.2f},
            {"maindeviceparams_accelerometerpower2", "accelerometerpower2", nullptr, &P::_accelerometerpower2, 0.5f},
        }};
        return table;
    }
};

namespace {
// A member of a parameter-set object as a number; missing, null and non-numbers read as 0, so
// one odd member never stops the rest of the set from being applied.
float NumberOf(const JsonValue& v) { return v.IsNumber() ? v.AsFloat() : 0.0f; }
int32_t IntegerOf(const JsonValue& v) { return v.IsNumber() ? v.AsInt() : 0; }
}  // namespace

void DataParamsMainDevice::Init(PrefStore& prefs) {
    // The record lasts one engine run: the engine's teardown forgets the store with the engine.
    Engine::ResetAtTeardown(&Detach);
    _prefs = &prefs;
    // Only a missing key means "never stored": a stored version 0 is a real set.
    if (prefs.GetInt("maindeviceparams_version", -1) == -1) {
        RestoreDefaults();
        return;
    }
    for (const auto& e : DataParamsTable::All()) {
        if (e.i)
            *e.i = prefs.GetInt(e.key, 0);
        else
            *e.f = prefs.GetFloat(e.key, 0);
    }
}

void DataParamsMainDevice::SetServerData(const JsonValue& jsonParams) {
    for (const auto& e : DataParamsTable::All()) {
        if (e.i == &_version) continue;
        JsonValue member = jsonParams[e.member];
        if (e.i)
            Store(*e.i, e.key, IntegerOf(member));
        else
            Store(*e.f, e.key, NumberOf(member));
    }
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
    return v[band];
}

float DataParamsMainDevice::Multiplier(int band) {
    assert(band >= 0 && band < kBands && "a band of the reading is 0 to 5");
    const float v[kBands] = {_multiplier0, _multiplier1, _multiplier2, _multiplier3, _multiplier4, _multiplier5};
    return v[band];
}

}  // namespace ecto
