// The services are registered managers whose calls are plain no-ops for now: each says so in
// one log line and none pretends to have succeeded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/ManagerAds.h"
#include "services/ManagerPlugin.h"
#include "services/ManagerServer.h"
#include "services/ManagerSocial.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

class ServiceShellsTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    void SetUp() override { e.Recorder().SetEnabled(true); }
};

TEST_F(ServiceShellsTest, AnInterstitialRequestIsRecordedAndLoggedAsNotShown) {
    ManagerAds& ads = e.CreateObject("ManagerAds").Add<ManagerAds>();
    ASSERT_EQ(ManagerAds::Instance(), &ads);
    ads.ShowInterstitial("Interstitial3");
    auto events = e.Recorder().Take();
    ASSERT_EQ(events.size(), 2u);  // the ads call, then its log line
    EXPECT_EQ(nlohmann::json::parse(events[0]),
              nlohmann::json::parse(R"({"type":"ads","call":"ShowInterstitial","placement":"Interstitial3"})"));
    EXPECT_EQ(e.GetLog().Lines().back(),
              "ManagerAds: interstitial \"Interstitial3\" not shown: advertising is not built yet");
}

TEST_F(ServiceShellsTest, SocialRegistersOnItsFirstFrameAndSharesNothing) {
    ManagerSocial& social = e.CreateObject("ManagerSocial").Add<ManagerSocial>();
    EXPECT_EQ(ManagerSocial::Instance(), nullptr);
    t.Frames(1);
    ASSERT_EQ(ManagerSocial::Instance(), &social);
    social.ShareFacebook();
    EXPECT_EQ(e.GetLog().Lines().back(), "ManagerSocial: nothing shared: sharing is not built yet");
}

TEST_F(ServiceShellsTest, ServerAndPluginRegisterAtCreation) {
    ManagerServer& server = e.CreateObject("ManagerServer").Add<ManagerServer>();
    ManagerPlugin& plugin = e.CreateObject("ManagerPlugin").Add<ManagerPlugin>();
    EXPECT_EQ(ManagerServer::Instance(), &server);
    EXPECT_EQ(ManagerPlugin::Instance(), &plugin);
    server.InitContent();
    EXPECT_EQ(e.GetLog().Lines().back(),
              "ManagerServer: remote settings not requested: the settings client is not built yet");
}

}  // namespace
}  // namespace ecto
