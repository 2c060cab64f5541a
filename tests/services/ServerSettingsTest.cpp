// The settings body's effect on the preferences, case by case: each row starts from stored
// preferences, applies one body, and lists every settings key afterwards, so a key written where
// the rules allow none shows up as much as a key that was missed.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/core/Random.h"
#include "platform/prefs/PrefStore.h"
#include "services/ServerSettings.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

using Outcome = ServerSettings::Outcome;
using Ints = std::map<std::string, int>;

// The keys the exchange may touch directly; the parameter values come with "maindeviceparams_version".
const char* const kKeys[] = {"version", "othersState", "canShowRate", "TimeForInterstitial",
                             "maindeviceparams_version"};

std::string Set(int version, float gravity0) {
    return R"({"version":)" + std::to_string(version) + R"(,"gravity0":)" + std::to_string(gravity0) +
           R"(,"beepdelay2":0.25,"differencelimit":)" + std::to_string(100 + version) + "}";
}
const std::string kThreeSets = "[" + Set(7, 0.7f) + "," + Set(8, 0.8f) + "," + Set(9, 0.9f) + "]";

class ServerSettingsTest : public ::testing::Test {
protected:
    test::TestEngine t;
    PrefStore& prefs = t.engine.Prefs();
    Random random{3};
    DataParamsMainDevice& tuning = DataParamsMainDevice::Of(t.engine);
    void SetUp() override { tuning.Init(prefs); }
    void Store(const Ints& before) {
        for (const auto& [k, v] : before) prefs.SetInt(k, v);
        tuning.Init(prefs);
    }
    Ints Stored() const {
        Ints out;
        for (const char* k : kKeys)
            if (prefs.HasKey(k)) out[k] = prefs.GetInt(k, 0);
        return out;
    }
};

struct Row {
    const char* name;
    Ints before;
    std::string body;
    Outcome outcome;
    Ints after;
    float gravity0 = -1;  // when >= 0: the applied set's gravity0, live and stored
};
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class ServerSettingsRowTest : public ServerSettingsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(ServerSettingsRowTest, StoresWhatTheRulesAllow) {
    const Row& row = GetParam();
    Store(row.before);
    EXPECT_EQ(ServerSettings::Apply(row.body, prefs, random, tuning), row.outcome);
    EXPECT_EQ(Stored(), row.after);
    if (row.gravity0 >= 0) {
        EXPECT_FLOAT_EQ(tuning.GetBand(0).gravity, row.gravity0);
        EXPECT_FLOAT_EQ(prefs.GetFloat("maindeviceparams_gravity0", -1), row.gravity0);
        EXPECT_EQ(tuning.differencelimit(), 100 + prefs.GetInt("maindeviceparams_version", 0));
    } else if (!row.before.count("maindeviceparams_version")) {
        EXPECT_FALSE(prefs.HasKey("maindeviceparams_gravity0")) << "a parameter set was applied";
    }
}

const std::string kDeep = R"({"version":1,"data":)" + std::string(70, '[') + std::string(70, ']') + "}";

INSTANTIATE_TEST_SUITE_P(
    Bodies, ServerSettingsRowTest,
    ::testing::Values(
        // The settings version gates the badge state.
        Row{"NewerVersionAdoptsOthersState",
            {{"version", 3}, {"othersState", 0}},
            R"({"version":4,"data":{"othersState":2}})",
            Outcome::Applied,
            {{"version", 4}, {"othersState", 2}}},
        Row{"EqualVersionRewritesStoredOthersState",
            {{"version", 4}, {"othersState", 1}},
            R"({"version":4,"data":{"othersState":2}})",
            Outcome::Applied,
            {{"version", 4}, {"othersState", 1}}},
        Row{"OlderVersionKeepsEverythingStored",
            {{"version", 6}},
            R"({"version":4,"data":{"othersState":2}})",
            Outcome::Applied,
            {{"version", 6}, {"othersState", 0}}},
        Row{"NewerVersionWithoutOthersStateClearsIt",
            {{"version", 4}, {"othersState", 3}},
            R"({"version":5,"data":{}})",
            Outcome::Applied,
            {{"version", 5}, {"othersState", 0}}},
        Row{"VersionZeroPasses",
            {},
            R"({"version":0,"data":{"timeforinterstitial":120}})",
            Outcome::Applied,
            {{"othersState", 0}, {"TimeForInterstitial", 120}}},
        Row{"FloatVersionPasses",
            {},
            R"({"version":2.5,"data":{"othersState":1}})",
            Outcome::Applied,
            {{"version", 2}, {"othersState", 1}}},
        Row{"RateFlagAndCoolDown",
            {},
            R"({"version":1,"data":{"canShowRate":false,"timeforinterstitial":120}})",
            Outcome::Applied,
            {{"version", 1}, {"othersState", 0}, {"canShowRate", 0}, {"TimeForInterstitial", 120}}},
        Row{"RateFlagTrue",
            {},
            R"({"version":1,"data":{"canShowRate":true}})",
            Outcome::Applied,
            {{"version", 1}, {"othersState", 0}, {"canShowRate", 1}}},
        // Nothing stored at all.
        Row{"NoData",
            {{"version", 3}, {"othersState", 2}},
            R"({"version":9})",
            Outcome::NoData,
            {{"version", 3}, {"othersState", 2}}},
        // A present member of the wrong kind is a failure, null included: a null "data" has no
        // members to read, so nothing is stored.
        Row{"NullData", {}, R"({"version":9,"data":null})", Outcome::Failed, {}},
        Row{"VersionFalse", {}, R"({"version":false,"data":{"othersState":1}})", Outcome::Unusable, {}},
        Row{"VersionNull", {}, R"({"version":null,"data":{"othersState":1}})", Outcome::Unusable, {}},
        Row{"VersionEmptyText", {}, R"({"version":"","data":{"othersState":1}})", Outcome::Unusable, {}},
        Row{"VersionText", {}, R"({"version":"4","data":{"othersState":1}})", Outcome::Unusable, {}},
        Row{"VersionMissing", {}, R"({"data":{"othersState":1}})", Outcome::Unusable, {}},
        Row{"EmptyBody", {{"othersState", 2}}, "", Outcome::Empty, {{"othersState", 2}}},
        Row{"MalformedJson", {}, R"({"version":4,"data":{"othersState":2})", Outcome::Unusable, {}},
        Row{"RootArray", {}, R"([{"version":4,"data":{"othersState":2}}])", Outcome::Unusable, {}},
        Row{"RootNumber", {}, "4", Outcome::Unusable, {}}, Row{"NestedTooDeep", {}, kDeep, Outcome::Unusable, {}},
        // A failure part-way keeps what came before it and cuts the rest short.
        Row{"ParamsNotAnArray",
            {{"version", 3}},
            R"({"version":4,"data":{"canShowRate":true,"othersState":2,"params":{"version":7}}})",
            Outcome::Failed,
            {{"version", 3}, {"canShowRate", 1}}},
        Row{"ParamsNull",
            {{"version", 3}, {"othersState", 1}},
            R"({"version":4,"data":{"canShowRate":true,"othersState":2,"params":null}})",
            Outcome::Failed,
            {{"version", 3}, {"othersState", 1}, {"canShowRate", 1}}},
        // A null cool-down would store 0 and remove the pause between interstitials.
        Row{"TimeForInterstitialNull",
            {{"TimeForInterstitial", 60}},
            R"({"version":4,"data":{"canShowRate":true,"timeforinterstitial":null}})",
            Outcome::Failed,
            {{"TimeForInterstitial", 60}, {"canShowRate", 1}}},
        Row{"CanShowRateNull",
            {{"canShowRate", 1}},
            R"({"version":4,"data":{"canShowRate":null,"othersState":2}})",
            Outcome::Failed,
            {{"canShowRate", 1}}},
        Row{"LiveParamVersionText",
            {},
            R"({"version":4,"data":{"liveparamversion":"7","params":[{"version":7}]}})",
            Outcome::Failed,
            {}},
        Row{"DataNotAnObject", {}, R"({"version":4,"data":[1]})", Outcome::Failed, {}},
        Row{"OthersStateText",
            {},
            R"({"version":4,"data":{"canShowRate":true,"othersState":"2"}})",
            Outcome::Failed,
            {{"canShowRate", 1}}},
        Row{"ParamsElementNotAnObject",
            {},
            R"({"version":4,"data":{"liveparamversion":7,"params":[5]}})",
            Outcome::Failed,
            {}},
        // Choosing the parameter set.
        Row{"ForcedVersionIsApplied",
            {{"maindeviceparams_version", 7}},
            R"({"version":1,"data":{"liveparamversion":8,"params":)" + kThreeSets + "}}",
            Outcome::Applied,
            {{"version", 1}, {"othersState", 0}, {"maindeviceparams_version", 8}},
            0.8f},
        Row{"ForcedVersionWithoutMatchAppliesNothingOnAFreshInstall",
            {},
            R"({"version":1,"data":{"liveparamversion":12,"params":)" + kThreeSets + "}}",
            Outcome::Applied,
            {{"version", 1}, {"othersState", 0}}},
        Row{"StoredVersionIsAppliedAgain",
            {{"maindeviceparams_version", 9}},
            R"({"version":1,"data":{"params":)" + kThreeSets + "}}",
            Outcome::Applied,
            {{"version", 1}, {"othersState", 0}, {"maindeviceparams_version", 9}},
            0.9f},
        Row{"StoredVersionNoLongerOfferedKeepsTheStoredSet",
            {{"maindeviceparams_version", 5}},
            R"({"version":1,"data":{"params":)" + kThreeSets + "}}",
            Outcome::Applied,
            {{"version", 1}, {"othersState", 0}, {"maindeviceparams_version", 5}}},
        Row{"EmptyParamsAppliesNothing",
            {},
            R"({"version":1,"data":{"params":[]}})",
            Outcome::Applied,
            {{"version", 1}, {"othersState", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh installation draws one of the offered sets; every later exchange, whatever the draw
// would be, re-applies that set's version with the values the server now gives it.
TEST_F(ServerSettingsTest, AFreshInstallDrawsOneSetAndKeepsIt) {
    std::set<int> drawn;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        PrefStore install = PrefStore::InMemory();
        tuning.Init(install);
        Random draw(seed);
        ASSERT_EQ(ServerSettings::Apply(R"({"version":1,"data":{"params":)" + kThreeSets + "}}", install, draw, tuning),
                  Outcome::Applied);
        const int chosen = install.GetInt("maindeviceparams_version", -1);
        ASSERT_TRUE(chosen >= 7 && chosen <= 9) << chosen;
        EXPECT_FLOAT_EQ(tuning.GetBand(0).gravity, 0.1f * static_cast<float>(chosen));
        drawn.insert(chosen);

        // The next start: the same sets with new values.
        const std::string retuned = "[" + Set(7, 0.07f) + "," + Set(8, 0.08f) + "," + Set(9, 0.09f) + "]";
        for (uint64_t later = 1; later <= 5; ++later) {
            tuning.Init(install);
            Random again(seed * 100 + later);
            ServerSettings::Apply(R"({"version":1,"data":{"params":)" + retuned + "}}", install, again, tuning);
            ASSERT_EQ(install.GetInt("maindeviceparams_version", -1), chosen);
            EXPECT_FLOAT_EQ(tuning.GetBand(0).gravity, 0.01f * static_cast<float>(chosen));
        }
        tuning.Init(prefs);
    }
    EXPECT_EQ(drawn, (std::set<int>{7, 8, 9})) << "the draw does not reach every set";
}

// A whole number outside the 32-bit range is refused like a member of the wrong kind, never
// clamped into a value that passes for real (a version no later one beats, a pause of minus 68
// years), and a parameter value beyond its sane range is not applied; each is named.
TEST_F(ServerSettingsTest, NumbersOutOfRangeAreRefusedNotClamped) {
    struct Case {
        const char* body;
        Outcome outcome;
        Ints after;
        const char* refused;
    } cases[] = {
        {R"({"version":1e308,"data":{"othersState":2}})", Outcome::Unusable, {}, "$.version"},
        {R"({"version":-3e9,"data":{"othersState":2}})", Outcome::Unusable, {}, "$.version"},
        {R"({"version":1,"data":{"timeforinterstitial":-1e20}})", Outcome::Failed, {}, "$.data.timeforinterstitial"},
        {R"({"version":1,"data":{"othersState":4294967296}})", Outcome::Failed, {}, "$.data.othersState"},
        {R"({"version":1,"data":{"liveparamversion":1e10,"params":[{"version":7}]}})",
         Outcome::Failed,
         {},
         "$.data.liveparamversion"},
        {R"({"version":1,"data":{"params":[{"version":1e300,"gravity0":0.5}]}})",
         Outcome::Failed,
         {},
         "$.data.params[0].version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        test::TestEngine fresh;
        PrefStore& store = fresh.engine.Prefs();
        DataParamsMainDevice& freshTuning = DataParamsMainDevice::Of(fresh.engine);
        freshTuning.Init(store);
        std::string refused;
        EXPECT_EQ(ServerSettings::Apply(c.body, store, random, freshTuning, &refused), c.outcome);
        EXPECT_NE(refused.find(c.refused), std::string::npos) << refused;
        Ints stored;
        for (const char* k : kKeys)
            if (store.HasKey(k)) stored[k] = store.GetInt(k, 0);
        EXPECT_EQ(stored, c.after);
        EXPECT_FALSE(store.HasKey("maindeviceparams_gravity0"));
    }
}

TEST_F(ServerSettingsTest, AParameterBeyondItsRangeKeepsItsValueAndTheRestOfTheSetApplies) {
    std::string refused;
    EXPECT_EQ(ServerSettings::Apply(R"({"version":1,"data":{"params":[{"version":7,"gravity0":1e39,
        "gravity1":0.5,"multiplier0":-2}]}})",
                                    prefs, random, tuning, &refused),
              Outcome::Applied);
    EXPECT_EQ(refused, "$.data.params[0]: out of range, not applied: gravity0, multiplier0");
    EXPECT_FLOAT_EQ(tuning.GetBand(0).gravity, 0.04f) << "kept, not 3.4e38";
    EXPECT_FALSE(prefs.HasKey("maindeviceparams_gravity0"));
    EXPECT_FLOAT_EQ(tuning.GetBand(0).multiplier, 0.004f);
    EXPECT_FLOAT_EQ(tuning.GetBand(1).gravity, 0.5f);
    EXPECT_EQ(prefs.GetInt("maindeviceparams_version", -1), 7);
    EXPECT_EQ(prefs.GetInt("version", -1), 1);
}

}  // namespace
}  // namespace ecto
