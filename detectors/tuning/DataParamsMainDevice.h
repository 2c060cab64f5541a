#pragma once
// The tuning record of the server-tuned EMF meter: six band records (gravity, beep delay, kick
// gain), one per band of the needle's reading (0: -40 or less ... 5: above 40), plus a few
// global values. One record for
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
// Each global field `_name` has a property `name()` to read it and `name(value)` to set and store
// it; the per-band values are records, read with GetBand and set with SetBand.
#include <array>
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

    // One band's values: what the meter uses while its reading is in that band. Each is stored
    // under "maindeviceparams_" + its name + the band ("maindeviceparams_gravity0").
    struct Band {
        float gravity = 0;     // taken off the rotation impulse every frame; 0: the band before's stays
        float beepdelay = 0;   // seconds between two beeps
        float multiplier = 0;  // gain of the random kicks; 0: the band before's stays
    };
    // The class-initialisation defaults, band 0 to 5; Init falls back to the same values.
    static constexpr std::array<Band, kBands> kDefaultBands{{
        {0.04f, 1, 0.004f},
        {0.09f, 0.8f, 0},
        {0.08f, 0.6f, 0.0035f},
        {0, 0.6f, 0.003f},
        {0, 0.4f, 0.002f},
        {0.09f, 0.2f, 0},
    }};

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

    // The values of band 0..5 as they stand, and the meter's lookups. A beep delay outside its
    // sane range (0 or less, set through SetBand) reads as its band's default.
    static const Band& GetBand(int band);
    static float Gravity(int band) { return GetBand(band).gravity; }
    static float BeepDelay(int band);
    static float Multiplier(int band) { return GetBand(band).multiplier; }

    static int32_t version() { return _version; }
    static int32_t differencelimit() { return _differencelimit; }
    static float sensitivity() { return _sensitivity; }
    static float accelerometerpower1() { return _accelerometerpower1; }
    static float accelerometerpower2() { return _accelerometerpower2; }

    static void version(int32_t v) { Store(_version, "maindeviceparams_version", v); }
    // Sets band `band`'s values and stores the three at once.
    static void SetBand(int band, const Band& values);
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
    static inline std::array<Band, kBands> _bands = kDefaultBands;
    static inline int32_t _differencelimit = 150;
    static inline float _sensitivity = 0.03f;
    static inline float _accelerometerpower1 = 0.2f;
    static inline float _accelerometerpower2 = 0.5f;

    friend struct DataParamsTable;
};

}  // namespace ecto
