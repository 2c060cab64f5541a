#pragma once
// The tuning record of the server-tuned EMF meter: six band records (gravity, beep delay, kick
// gain), one per band of the needle's reading (0: -40 or less ... 5: above 40), plus a few
// global values. One record per engine (`Of(engine)`, a class-wide record the engine owns): the
// meter reads it live every frame, so a set that the remote settings deliver changes the meter
// at once; it outlives scene swaps and goes with its engine, so the next engine (the next test,
// above all) starts from the defaults and two engines never share one.
//
// Persistence. `Init(prefs)` loads the set in force and remembers `prefs`; from then on every
// setter stores its value at once under "maindeviceparams_" + the property's name (integers as
// preference ints, the rest as floats). The store must outlive every later setter call: the
// app passes the engine's store, which lives as long as the record. Setting a value before
// `Init` is a programmer's mistake and asserts, because the value would silently not be saved.
//
// Each global field `_name` has a property `name()` to read it and `name(value)` to set and store
// it; the per-band values are records, read with GetBand and set with SetBand.
#include <array>
#include <cstdint>
#include <string>

namespace ecto {

class Engine;
class JsonValue;
class Log;
class PrefStore;

class DataParamsMainDevice {
public:
    // The engine's record (made with the class defaults on first use).
    static DataParamsMainDevice& Of(Engine& engine);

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
    void Init(PrefStore& prefs, Log* log = nullptr);
    // Replaces the twenty-two parameters by those of one parameter-set object of the remote
    // settings and stores each at once. A missing member, and anything that is not a number,
    // reads as 0, except a beep delay, which takes its band's default. A number outside its sane
    // range is refused: the field keeps its value and nothing is stored for it (a refused beep
    // delay takes its band's default). "version" is not read here: the settings exchange sets it
    // itself. Returns the names of the refused members ("gravity0, beepdelay2"), empty when none.
    std::string SetServerData(const JsonValue& jsonParams);

    // The values of band 0..5 as they stand, and the meter's lookups. A beep delay outside its
    // sane range (0 or less, set through SetBand) reads as its band's default.
    const Band& GetBand(int band) const;
    float Gravity(int band) const { return GetBand(band).gravity; }
    float BeepDelay(int band) const;
    float Multiplier(int band) const { return GetBand(band).multiplier; }

    int32_t version() const { return _version; }
    int32_t differencelimit() const { return _differencelimit; }
    float sensitivity() const { return _sensitivity; }
    float accelerometerpower1() const { return _accelerometerpower1; }
    float accelerometerpower2() const { return _accelerometerpower2; }

    void version(int32_t v) { Store(_version, "maindeviceparams_version", v); }
    // Sets band `band`'s values and stores the three at once.
    void SetBand(int band, const Band& values);
    void differencelimit(int32_t v) { Store(_differencelimit, "maindeviceparams_differencelimit", v); }
    void sensitivity(float v) { Store(_sensitivity, "maindeviceparams_sensitivity", v); }
    void accelerometerpower1(float v) { Store(_accelerometerpower1, "maindeviceparams_accelerometerpower1", v); }
    void accelerometerpower2(float v) { Store(_accelerometerpower2, "maindeviceparams_accelerometerpower2", v); }

private:
    void Store(int32_t& field, const char* key, int32_t value);
    void Store(float& field, const char* key, float value);
    void RestoreDefaults();

    PrefStore* _prefs = nullptr;

    // Class-initialisation defaults; Init falls back to the same values (see the .cpp table).
    int32_t _version = 0;
    std::array<Band, kBands> _bands = kDefaultBands;
    int32_t _differencelimit = 150;
    float _sensitivity = 0.03f;
    float _accelerometerpower1 = 0.2f;
    float _accelerometerpower2 = 0.5f;

    friend struct DataParamsTable;
};

}  // namespace ecto
