// The settings exchange end to end: ManagerServer asks a real HTTPS server on 127.0.0.1 (its CA
// handed over through the `tls_ca_file` setting), and what comes back lands in the preference
// store and the EMF meter's parameters. Every bad answer or broken network stores nothing, and
// the engine runs on.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/config/Config.h"
#include "platform/prefs/PrefStore.h"
#include "services/ManagerServer.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

class ManagerServerTest : public ::testing::Test {
protected:
    test::TestPki pki;
    test::HttpsTestServer server{pki};
    std::unique_ptr<test::TestEngine> t;

    void SetUp() override { ASSERT_TRUE(server.Ok()); }
    // One app start: an engine with these settings, the tuning record loaded from `prefs`, the
    // manager's first request, and frames until nothing is under way.
    Engine& Start(const std::vector<std::string>& overrides, std::unique_ptr<PrefStore> prefs = nullptr,
                  const std::string& settingsID = "ectometer") {
        // The previous start ends first, so its manager no longer holds the singleton.
        t.reset();
        t = std::make_unique<test::TestEngine>();
        Engine& e = t->engine;
        auto config = std::make_unique<Config>();
        for (const std::string& o : overrides) EXPECT_TRUE(config->ApplyOverride(o).Ok()) << o;
        e.SetConfig(std::move(config));
        if (prefs) e.SetPrefs(std::move(prefs));
        DataParamsMainDevice::Of(e).Init(e.Prefs());
        ManagerServer& manager = e.CreateObject("ManagerServer").Add<ManagerServer>();
        manager.settingsID = settingsID;
        manager.InitContent();
        EXPECT_TRUE(test::StepUntil(e, [&] { return !e.HasPendingAsync(); }));
        return e;
    }
    std::vector<std::string> Trusted(const std::string& base) {
        return {"server_base_address=" + base, "tls_ca_file=" + pki.CaFile()};
    }
};

TEST_F(ManagerServerTest, TheAnswerIsStoredAndItsParameterSetTakesEffect) {
    server.SetReply({.body = R"({"version":4,"data":{"othersState":2,"canShowRate":false,"timeforinterstitial":120,
                              "liveparamversion":8,"params":[{"version":7,"gravity0":0.7},{"version":8,"gravity0":0.8}]}})"});
    Engine& e = Start(Trusted(server.BaseAddress()));
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/games/settings/ectometer"});
    PrefStore& p = e.Prefs();
    EXPECT_EQ(p.GetInt("version", -1), 4);
    EXPECT_EQ(p.GetInt("othersState", -1), 2);
    EXPECT_EQ(p.GetInt("canShowRate", -1), 0);
    EXPECT_EQ(p.GetInt("TimeForInterstitial", -1), 120);
    EXPECT_EQ(p.GetInt("maindeviceparams_version", -1), 8);
    EXPECT_FLOAT_EQ(DataParamsMainDevice::Of(e).GetBand(0).gravity, 0.8f);
}

// A number no real answer holds is refused, not clamped, and the log says which one.
TEST_F(ManagerServerTest, AnOutOfRangeNumberIsRefusedWithOneLogLine) {
    server.SetReply({.body = R"({"version":1e308,"data":{"othersState":2}})"});
    Engine& e = Start(Trusted(server.BaseAddress()));
    EXPECT_FALSE(e.Prefs().HasKey("version")) << "a clamped 2147483647 would block every later update";
    const auto& lines = e.GetLog().Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "ManagerServer: settings value refused: $.version is outside the 32-bit range"),
              1);
}

// Two starts of one installation, its preferences in a file: the set drawn on the first start is
// the one the second start applies, with the values the server gives it then.
TEST_F(ManagerServerTest, TheDrawnParameterSetSurvivesARestart) {
    const std::string dir = pki.CaFile().substr(0, pki.CaFile().rfind('/')) + "/prefs";
    Log storeLog;
    server.SetReply(
        {.body = R"({"version":1,"data":{"params":[{"version":7,"gravity0":0.7},{"version":8,"gravity0":0.8},
                              {"version":9,"gravity0":0.9}]}})"});
    Start(Trusted(server.BaseAddress()), std::make_unique<PrefStore>(PrefStore::Open(dir, storeLog)));
    const int chosen = t->engine.Prefs().GetInt("maindeviceparams_version", -1);
    ASSERT_TRUE(chosen >= 7 && chosen <= 9) << chosen;

    server.SetReply(
        {.body = R"({"version":1,"data":{"params":[{"version":7,"gravity0":0.07},{"version":8,"gravity0":0.08},
                              {"version":9,"gravity0":0.09}]}})"});
    Start(Trusted(server.BaseAddress()), std::make_unique<PrefStore>(PrefStore::Open(dir, storeLog)));
    EXPECT_EQ(t->engine.Prefs().GetInt("maindeviceparams_version", -1), chosen);
    EXPECT_FLOAT_EQ(DataParamsMainDevice::Of(t->engine).GetBand(0).gravity, 0.01f * static_cast<float>(chosen));
}

struct BadCase {
    const char* name;
    test::HttpsReply reply;
    enum class Where { Server, Stranger, Refused } where = Where::Server;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ManagerServerBadTest : public ManagerServerTest, public ::testing::WithParamInterface<BadCase> {};

const std::string kGood = R"({"version":4,"data":{"othersState":2,"timeforinterstitial":120}})";

TEST_P(ManagerServerBadTest, NothingIsStoredAndTheEngineRunsOn) {
    const BadCase& c = GetParam();
    server.SetReply(c.reply);
    test::TestPki strangerPki;
    test::HttpsTestServer stranger{strangerPki};
    stranger.SetReply({.body = kGood});
    test::RefusingPort refused;
    std::string base = server.BaseAddress();
    if (c.where == BadCase::Where::Stranger) base = stranger.BaseAddress();
    if (c.where == BadCase::Where::Refused) base = "https://127.0.0.1:" + std::to_string(refused.Port());

    Engine& e = Start(Trusted(base));
    EXPECT_EQ(e.Prefs().KeyCount(), 0u);
    EXPECT_EQ(DataParamsMainDevice::Of(e).version(), 0);
    const int64_t frame = e.Frame();
    t->Frames(10);
    EXPECT_EQ(e.Frame(), frame + 10);
    if (c.where == BadCase::Where::Stranger) {
        EXPECT_TRUE(server.Paths().empty());
        EXPECT_TRUE(stranger.Paths().empty());
    }
}

const std::string kHuge =
    R"({"version":4,"data":{"othersState":2,"pad":")" + std::string(std::size_t{1} << 20, 'x') + "\"}}";

INSTANTIATE_TEST_SUITE_P(
    Answers, ManagerServerBadTest,
    ::testing::Values(BadCase{"MalformedJson", {.body = R"({"version":4,"data":{"othersState":2})"}},
                      BadCase{"RootArray", {.body = "[" + kGood + "]"}}, BadCase{"EmptyBody", {.body = ""}},
                      BadCase{"BodyOverTheCap", {.body = kHuge}}, BadCase{"NotFound", {.status = 404, .body = kGood}},
                      BadCase{"ServerError", {.status = 500, .body = kGood}},
                      BadCase{"UntrustedCertificate", {}, BadCase::Where::Stranger},
                      BadCase{"RefusedConnection", {}, BadCase::Where::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

// The app may quit, or drop the manager, while the server still keeps it waiting: the manager,
// its client and the waiting routine go without touching each other afterwards.
TEST_F(ManagerServerTest, GoingAwayWhileTheRequestIsUnderWayIsSafe) {
    server.SetReply({.stall = true});
    for (bool wholeEngine : {false, true}) {
        SCOPED_TRACE(wholeEngine ? "engine" : "manager");
        t = std::make_unique<test::TestEngine>();
        Engine& e = t->engine;
        auto config = std::make_unique<Config>();
        for (const std::string& o : Trusted(server.BaseAddress())) ASSERT_TRUE(config->ApplyOverride(o).Ok());
        e.SetConfig(std::move(config));
        DataParamsMainDevice::Of(e).Init(e.Prefs());
        SceneObject& object = e.CreateObject("ManagerServer");
        ManagerServer& manager = object.Add<ManagerServer>();
        manager.settingsID = "ectometer";
        manager.InitContent();
        const std::size_t asked = server.Paths().size();
        ASSERT_TRUE(test::StepUntil(e, [&] { return server.Paths().size() > asked; }));
        EXPECT_TRUE(e.HasPendingAsync());
        if (wholeEngine) {
            t.reset();
            continue;
        }
        e.Destroy(object);
        t->Frames(3);
        EXPECT_FALSE(e.HasPendingAsync());
        EXPECT_EQ(e.Prefs().KeyCount(), 0u);
        t.reset();
    }
}

TEST_F(ManagerServerTest, WithoutABaseAddressNothingIsRequested) {
    Engine& e = Start({});
    EXPECT_EQ(e.GetLog().Lines().back(), "ManagerServer: remote settings not requested: no server_base_address is set");
    EXPECT_FALSE(e.HasPendingAsync());
    EXPECT_EQ(e.Prefs().KeyCount(), 0u);
}

// The id ends the path; nothing in it may step out of "/games/settings/".
TEST_F(ManagerServerTest, ASettingsIdThatCouldChangeThePathIsRefused) {
    server.SetReply({.body = kGood});
    for (const char* id : {"../admin", "a/b", "a?x=1", "a#b", "a%2Fb", "a b", "..", ".", ""}) {
        Engine& e = Start(Trusted(server.BaseAddress()), nullptr, id);
        EXPECT_EQ(e.GetLog().Lines().back(),
                  "ManagerServer: remote settings not requested: the settings id may hold only letters, digits, '.', "
                  "'_' and '-'")
            << id;
        EXPECT_EQ(e.Prefs().KeyCount(), 0u) << id;
    }
    EXPECT_TRUE(server.Paths().empty());
    Start(Trusted(server.BaseAddress()), nullptr, "ecto.meter_2-b");
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/games/settings/ecto.meter_2-b"});
}

}  // namespace
}  // namespace ecto
