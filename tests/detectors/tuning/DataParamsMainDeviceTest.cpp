/*
 * These tests move one engine's tuning record through its ways of getting values (the built-in
 * defaults, a set stored in the preferences, setters and a server answer) and compare what the
 * record returns with what the store holds. Init comes first because it ties the record to a
 * store: a later setter or SetServerData call names no store, yet its values appear there. The
 * rules they fix are which input reads as 0, which falls back to a default, and which of those
 * fallbacks is reported.
 */
#include "detectors/tuning/DataParamsMainDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/json/JsonValue.h"
#include "platform/prefs/PrefStore.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

using P = DataParamsMainDevice;

// Sets one value of a band record through SetBand, the others as they stand.
void Set(P& p, int band, float P::Band::*field, float value) {
    // SetBand takes a whole band, so the current one is copied first; starting from a fresh Band
    // would overwrite the two fields the caller did not name.
    P::Band b = p.GetBand(band);
    b.*field = value;
    p.SetBand(band, b);
}

// Each test gets its own engine, so its own empty store and its own record at the defaults.
class DataParamsTest : public ::testing::Test {
protected:
    // Must stay declared before prefs and p: members are initialised in declaration order, and
    // both references are taken from this engine.
    test::TestEngine t;
    PrefStore& prefs = t.engine.Prefs();
    P& p = P::Of(t.engine);

    // Probes a sample of 11 keys, with bands 0 and 5 standing for the per-band ones, so a result
    // of 11 would mean the version was stored too.
    size_t StoredParamKeys() const {
        size_t n = 0;
        for (const char* name :
             {"version", "gravity0", "gravity5", "beepdelay0", "beepdelay5", "multiplier0", "multiplier5",
              "differencelimit", "sensitivity", "accelerometerpower1", "accelerometerpower2"})
            n += prefs.HasKey(std::string("maindeviceparams_") + name);
        return n;
    }
};

TEST_F(DataParamsTest, EmptyStoreGivesTheDefaultsAndWritesNothing) {
    p.Init(prefs);
    EXPECT_EQ(prefs.KeyCount(), 0u);
    EXPECT_EQ(p.version(), 0);
    EXPECT_FLOAT_EQ(p.GetBand(0).gravity, 0.04f);
    EXPECT_FLOAT_EQ(p.GetBand(3).gravity, 0);
    EXPECT_FLOAT_EQ(p.GetBand(0).beepdelay, 1);
    EXPECT_FLOAT_EQ(p.GetBand(5).beepdelay, 0.2f);
    EXPECT_FLOAT_EQ(p.GetBand(0).multiplier, 0.004f);
    EXPECT_FLOAT_EQ(p.GetBand(5).multiplier, 0);
    EXPECT_EQ(p.differencelimit(), 150);
    EXPECT_FLOAT_EQ(p.sensitivity(), 0.03f);
    EXPECT_FLOAT_EQ(p.accelerometerpower1(), 0.2f);
    EXPECT_FLOAT_EQ(p.accelerometerpower2(), 0.5f);
}

TEST_F(DataParamsTest, AStoredVersionZeroIsAStoredSetAndMissingKeysReadAsZero) {
    // The stored 0 equals the default version, so only the presence of this key can tell a stored
    // set from an empty store. That is what switches missing keys from their defaults to 0.
    prefs.SetInt("maindeviceparams_version", 0);
    prefs.SetFloat("maindeviceparams_gravity0", 0.07f);
    prefs.SetInt("maindeviceparams_differencelimit", 90);
    p.Init(prefs);
    EXPECT_EQ(p.version(), 0);
    EXPECT_FLOAT_EQ(p.GetBand(0).gravity, 0.07f);
    EXPECT_EQ(p.differencelimit(), 90);
    EXPECT_FLOAT_EQ(p.accelerometerpower2(), 0) << "a key missing from a stored set reads as 0, not as the default";
    EXPECT_FLOAT_EQ(p.GetBand(2).beepdelay, 0.6f) << "but a beep delay of 0 would beep every frame";
}

TEST_F(DataParamsTest, ASetterStoresAtOnce) {
    p.Init(prefs);
    Set(p, 0, &P::Band::gravity, 0.05f);
    p.differencelimit(120);
    p.version(7);
    EXPECT_FLOAT_EQ(p.GetBand(0).gravity, 0.05f);
    // The fallback of -1 is a value the test never stores, so a key that was not written cannot
    // pass for a stored one.
    EXPECT_FLOAT_EQ(prefs.GetFloat("maindeviceparams_gravity0", -1), 0.05f);
    EXPECT_EQ(prefs.GetInt("maindeviceparams_differencelimit", -1), 120);
    EXPECT_EQ(prefs.GetInt("maindeviceparams_version", -1), 7);
}

// The record belongs to its engine: two engines at once share nothing, and a start on the
// folder another start wrote loads the set that one stored, from the defaults up.
TEST(DataParamsEngineTest, EachEngineHasItsOwnRecordAndTheNextStartLoadsTheStoredSet) {
    // The folder is emptied first because a set left by an interrupted run would be loaded in
    // place of the defaults.
    const std::string dir = ::testing::TempDir() + "ecto_params_restart";
    std::filesystem::remove_all(dir);
    auto start = [&dir](test::TestEngine& run) -> P& {
        // The store is replaced before Init, which would otherwise load from the one the test
        // engine started with.
        run.engine.SetPrefs(std::make_unique<PrefStore>(PrefStore::Open(dir, run.engine.GetLog())));
        P& record = P::Of(run.engine);
        record.Init(run.engine.Prefs());
        return record;
    };
    {
        // The scope ends this engine before the next one opens the folder, so the values read
        // there can only have come through the stored files.
        test::TestEngine first;
        P& p = start(first);
        EXPECT_EQ(&P::Of(first.engine), &p) << "one record per engine";
        Set(p, 0, &P::Band::gravity, 0.05f);
        p.version(7);
        // Never given an Init, so it shows the defaults a record is built with while its neighbour
        // holds 0.05 and version 7.
        test::TestEngine beside;
        EXPECT_FLOAT_EQ(P::Of(beside.engine).GetBand(0).gravity, 0.04f) << "another engine's record is its own";
        EXPECT_EQ(P::Of(beside.engine).version(), 0);
    }
    {
        test::TestEngine next;
        P& p = start(next);
        EXPECT_FLOAT_EQ(p.GetBand(0).gravity, 0.05f);
        EXPECT_EQ(p.version(), 7);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(DataParamsTest, ServerSetReplacesAndStoresEveryParameterButTheVersion) {
    p.Init(prefs);
    auto parsed = JsonValue::Parse(R"({"version": 4, "gravity0": 0.02, "gravity1": 0.1, "gravity2": 0.11,
        "gravity3": 0.12, "gravity4": 0.13, "gravity5": 0.14, "beepdelay0": 0.9, "beepdelay1": 0.7,
        "beepdelay2": 0.5, "beepdelay3": 0.45, "beepdelay4": 0.3, "beepdelay5": 0.1, "multiplier0": 0.005,
        "multiplier1": 0.001, "multiplier2": 0.0045, "multiplier4": 0.0015, "multiplier5": 0.0012,
        "differencelimit": 170.9, "sensitivity": "high", "accelerometerpower1": 0.25,
        "accelerometerpower2": 0.6})");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    p.SetServerData(parsed.value);

    EXPECT_EQ(p.version(), 0) << "the settings exchange sets the version itself";
    EXPECT_FALSE(prefs.HasKey("maindeviceparams_version"));
    EXPECT_FLOAT_EQ(p.GetBand(5).gravity, 0.14f);
    EXPECT_FLOAT_EQ(p.GetBand(5).beepdelay, 0.1f);
    EXPECT_FLOAT_EQ(p.accelerometerpower2(), 0.6f);
    // The fraction is dropped, not rounded: 170.9 gives 170, not 171.
    EXPECT_EQ(p.differencelimit(), 170) << "read as an integer";
    EXPECT_FLOAT_EQ(p.sensitivity(), 0) << "not a number: 0";
    EXPECT_FLOAT_EQ(p.GetBand(3).multiplier, 0) << "missing: 0";
    EXPECT_TRUE(prefs.HasKey("maindeviceparams_multiplier3"));
    EXPECT_FLOAT_EQ(prefs.GetFloat("maindeviceparams_multiplier3", -1), 0);
    EXPECT_FLOAT_EQ(prefs.GetFloat("maindeviceparams_beepdelay5", -1), 0.1f);
    // The 11 probed keys less the version.
    EXPECT_EQ(StoredParamKeys(), 10u);
}

TEST_F(DataParamsTest, BandLookupsFollowTheFields) {
    p.Init(prefs);
    // Each field is changed in a different band and also read in an untouched one, so a lookup
    // that mixed up fields or bands would show.
    Set(p, 4, &P::Band::gravity, 0.3f);
    Set(p, 1, &P::Band::beepdelay, 0.55f);
    Set(p, 2, &P::Band::multiplier, 0.006f);
    EXPECT_FLOAT_EQ(p.Gravity(4), 0.3f);
    EXPECT_FLOAT_EQ(p.Gravity(0), 0.04f);
    EXPECT_FLOAT_EQ(p.BeepDelay(1), 0.55f);
    EXPECT_FLOAT_EQ(p.BeepDelay(5), 0.2f);
    EXPECT_FLOAT_EQ(p.Multiplier(2), 0.006f);
    EXPECT_FLOAT_EQ(p.Multiplier(5), 0);
}

// A delay of 0 or less beeps every frame (hundreds of beeps in seconds): whether it comes from
// the server, the preferences or is missing, each band keeps its built-in delay.
TEST_F(DataParamsTest, BeepDelaysThatAreMissingZeroNegativeOrNotFiniteKeepTheBuiltInValue) {
    p.Init(prefs);
    auto parsed = JsonValue::Parse(R"({"beepdelay0": 0, "beepdelay1": -1, "beepdelay3": 1e39,
        "beepdelay4": "soon", "beepdelay5": 0.3})");
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    // The returned text names the rejected values. 1e39 is beyond the range of a float, so
    // beepdelay3 counts as not finite; beepdelay2 is absent from the answer and gets its built-in
    // 0.6 without being named between its neighbours.
    EXPECT_EQ(p.SetServerData(parsed.value).find("beepdelay0, beepdelay1, beepdelay3"), 0u);
    const float builtIn[] = {1, 0.8f, 0.6f, 0.6f, 0.4f};
    for (int band = 0; band < 5; ++band) {
        EXPECT_FLOAT_EQ(p.BeepDelay(band), builtIn[band]) << "band " << band;
        // The replacement is stored as well, not the value received.
        EXPECT_FLOAT_EQ(prefs.GetFloat("maindeviceparams_beepdelay" + std::to_string(band), -1), builtIn[band]);
    }
    EXPECT_FLOAT_EQ(p.BeepDelay(5), 0.3f);

    // The same values stored by an older build, read at the next start.
    prefs.SetInt("maindeviceparams_version", 3);
    // Written straight to the store, so the record notices nothing until the next Init.
    prefs.SetFloat("maindeviceparams_beepdelay0", 0);
    prefs.SetFloat("maindeviceparams_beepdelay1", -1);
    prefs.SetFloat("maindeviceparams_beepdelay2", NAN);
    prefs.DeleteKey("maindeviceparams_beepdelay3");
    // Out of range is treated differently from missing: -5 brings back the default 0.04, where an
    // absent gravity would read as 0.
    prefs.SetFloat("maindeviceparams_gravity0", -5);
    prefs.SetInt("maindeviceparams_differencelimit", -7);
    Log& log = t.engine.GetLog();
    // Drops the earlier lines, so the message matched below must come from the Init that follows.
    log.TakeLines();
    p.Init(prefs, &log);
    for (int band = 0; band < 4; ++band) EXPECT_FLOAT_EQ(p.BeepDelay(band), builtIn[band]) << "band " << band;
    EXPECT_FLOAT_EQ(p.GetBand(0).gravity, 0.04f);
    EXPECT_EQ(p.differencelimit(), 150);
    // beepdelay3 was deleted, not out of range, so it falls back to 0.6 without appearing in this
    // list.
    EXPECT_THAT(log.Lines(), ::testing::Contains("Tuning values out of range in the preferences, their defaults used "
                                                 "instead: gravity0, beepdelay0, beepdelay1, beepdelay2, "
                                                 "differencelimit"));

    // Set by hand, a delay of 0 still never reaches the meter.
    Set(p, 4, &P::Band::beepdelay, 0);
    // Asks the lookup and not GetBand, so the test leaves open whether the record itself keeps the
    // 0.
    EXPECT_FLOAT_EQ(p.BeepDelay(4), 0.4f);
}

}  // namespace
}  // namespace ecto
