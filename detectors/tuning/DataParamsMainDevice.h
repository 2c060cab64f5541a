#pragma once
// The tuning record of the server-tuned EMF meter: six parameter sets, one per band of the
// needle's reading (0: -40 or less ... 5: above 40), plus a few global values. One record for
// the whole process (a static class): the meter reads it live every frame, so a set that the
// remote settings deliver changes the meter at once, and it outlives scene swaps.
//
// Persistence. `Init(prefs)` loads the set in force and remembers `prefs`; from then on every
// setter stores its value at once under "maindeviceparams_" + the property's name (integers as
// preference ints, the rest as floats). The store must outlive every later setter call: the
// app passes the engine's store, which lives for the whole run; the engine's teardown resets
// the record (Detach). Setting a value before `Init`
// is a programmer's mistake and asserts, because the value would silently not be saved.
//
// Each field `_name` has a property `name()` to read it and `name(value)` to set and store it.
#include <cstdint>
#include <string>

namespace ecto {

class JsonValue;
class Log;
class PrefStore;

class DataParamsMainDevice {
public:
    DataParamsMainDevice() = delete;

    static constexpr int kBands = 6;

    // Loads the stored set, or the defaults when none was ever stored (nothing is written then).
    // Called once by the main controller when it is created. A key missing from a stored set
    // reads as 0, except a beep delay, which reads as its band's default; a stored value outside
    // its sane range (see the .cpp table) reads as its default, named in one line of `log`.
    static void Init(PrefStore& prefs, Log* log = nullptr);
    // Replaces the twenty-two parameters by those of one parameter-set object of the remote
    // settings and stores each at once. A missing member, and anything that is not a number,
    // reads as 0, except a beep delay, which takes its band's default. A number outside its sane
    // range is refused: the field keeps its value and nothing is stored for it (a refused beep
    // delay takes its band's default). "version" is not read here: the settings exchange sets it
    // itself. Returns the names of the refused members ("gravity0, beepdelay2"), empty when none.
    static std::string SetServerData(const JsonValue& jsonParams);
    // Every field back to its class-initialisation default, without storing anything, and the
    // store forgotten (a later setter asserts until Init runs again). Init registers it with the
    // engine's teardown, so each engine run starts from the defaults; nobody calls it by hand.
    static void Detach();

    // The values of band 0..5 (the meter's lookups). A beep delay of 0 or less (set through a
    // setter) reads as its band's default.
    static float Gravity(int band);
    static float BeepDelay(int band);
    static float Multiplier(int band);

    static int32_t version() { return _version; }
    static float gravity0() { return _gravity0; }
    static float gravity1() { return _gravity1; }
    static float gravity2() { return _gravity2; }
    static float gravity3() { return _gravity3; }
    static float gravity4() { return _gravity4; }
    static float gravity5() { return _gravity5; }
    static float beepdelay0() { return _beepdelay0; }
    static float beepdelay1() { return _beepdelay1; }
    static float beepdelay2() { return _beepdelay2; }
    static float beepdelay3() { return _beepdelay3; }
    static float beepdelay4() { return _beepdelay4; }
    static float beepdelay5() { return _beepdelay5; }
    static float multiplier0() { return _multiplier0; }
    static float multiplier1() { return _multiplier1; }
    static float multiplier2() { return _multiplier2; }
    static float multiplier3() { return _multiplier3; }
    static float multiplier4() { return _multiplier4; }
    static float multiplier5() { return _multiplier5; }
    static int32_t differencelimit() { return _differencelimit; }
    static float sensitivity() { return _sensitivity; }
    static float accelerometerpower1() { return _accelerometerpower1; }
    static float accelerometerpower2() { return _accelerometerpower2; }

    static void version(int32_t v) { Store(_version, "maindeviceparams_version", v); }
    static void gravity0(float v) { Store(_gravity0, "maindeviceparams_gravity0", v); }
    static void gravity1(float v) { Store(_gravity1, "maindeviceparams_gravity1", v); }
    static void gravity2(float v) { Store(_gravity2, "maindeviceparams_gravity2", v); }
    static void gravity3(float v) { Store(_gravity3, "maindeviceparams_gravity3", v); }
    static void gravity4(float v) { Store(_gravity4, "maindeviceparams_gravity4", v); }
    static void gravity5(float v) { Store(_gravity5, "maindeviceparams_gravity5", v); }
    static void beepdelay0(float v) { Store(_beepdelay0, "maindeviceparams_beepdelay0", v); }
    static void beepdelay1(float v) { Store(_beepdelay1, "maindeviceparams_beepdelay1", v); }
    static void beepdelay2(float v) { Store(_beepdelay2, "maindeviceparams_beepdelay2", v); }
    static void beepdelay3(float v) { Store(_beepdelay3, "maindeviceparams_beepdelay3", v); }
    static void beepdelay4(float v) { Store(_beepdelay4, "maindeviceparams_beepdelay4", v); }
    static void beepdelay5(float v) { Store(_beepdelay5, "maindeviceparams_beepdelay5", v); }
    static void multiplier0(float v) { Store(_multiplier0, "maindeviceparams_multiplier0", v); }
    static void multiplier1(float v) { Store(_multiplier1, "maindeviceparams_multiplier1", v); }
    static void multiplier2(float v) { Store(_multiplier2, "maindeviceparams_multiplier2", v); }
    static void multiplier3(float v) { Store(_multiplier3, "maindeviceparams_multiplier3", v); }
    static void multiplier4(float v) { Store(_multiplier4, "maindeviceparams_multiplier4", v); }
    static void multiplier5(float v) { Store(_multiplier5, "maindeviceparams_multiplier5", v); }
    static void differencelimit(int32_t v) { Store(_differencelimit, "maindeviceparams_differencelimit", v); }
    static void sensitivity(float v) { Store(_sensitivity, "maindeviceparams_sensitivity", v); }
    static void accelerometerpower1(float v) { Store(_accelerometerpower1, "maindeviceparams_accelerometerpower1", v); }
    static void accelerometerpower2(float v) { Store(_accelerometerpower2, "maindeviceparams_accelerometerpower2", v); }

private:
    static void Store(int32_t& field, const char* key, int32_t value);
    static void Store(float& field, const char* key, float value);
    static void RestoreDefaults();

    static inline PrefStore* _prefs = nullptr;

    // Class-initialisation defaults; Init falls back to the same values (see the .cpp table).
    static inline int32_t _version = 0;
    static inline float _gravity0 = 0.04f, _gravity1 = 0.09f, _gravity2 = 0.08f, _gravity3 = 0, _gravity4 = 0,
                        _gravity5 = 0.09f;
    static inline float _beepdelay0 = 1, _beepdelay1 = 0.8f, _beepdelay2 = 0.6f, _beepdelay3 = 0.6f, _beepdelay4 = 0.4f,
                        _beepdelay5 = 0.2f;
    static inline float _multiplier0 = 0.004f, _multiplier1 = 0, _multiplier2 = 0.0035f, _multiplier3 = 0.003f,
                        _multiplier4 = 0.002f, _multiplier5 = 0;
    static inline int32_t _differencelimit = 150;
    static inline float _sensitivity = 0.03f;
    static inline float _accelerometerpower1 = 0.2f;
    static inline float _accelerometerpower2 = 0.5f;

    friend struct DataParamsTable;
};

}  // namespace ecto
