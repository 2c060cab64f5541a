// ManagerPlugin through the Java bridge and its desktop stand-ins: the helpers' start-up, the
// static calls, the proximity reports and the flashlight's camera handling.
#include "services/ManagerPlugin.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/bridge/AndroidCameraStandIn.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/core/Singleton.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

using nlohmann::json;

// Works on a bare engine without the main scene. Each test makes its own manager through Make and
// reads what reached the Java side through Calls.
class ManagerPluginTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    ManagerPlugin* plugin = nullptr;

    void SetUp() override {
        // Calls reads the recorder, so recording must be on before the first bridge call.
        e.Recorder().SetEnabled(true);
        // Web pages are handed to an external program. The Unix command "true" exits at once with
        // success, so no browser opens during the tests.
        JavaBridge::Of(e).Opener().SetProgram("true");
    }
    void TearDown() override { JavaBridge::Of(e).Opener().Reap(true); }
    // The flags are set before any frame has run, so they are in place when the start-up routine
    // reads them. The object's name matters too: it is passed to InitHelper, and messages from the
    // Java side are addressed to it.
    ManagerPlugin& Make(bool common, bool camera, bool proximity, const std::string& name = "PluginBridge") {
        plugin = &e.CreateObject(name).Add<ManagerPlugin>();
        plugin->enableCommon = common;
        plugin->enableCamera = camera;
        plugin->enableProximitySensor = proximity;
        return *plugin;
    }
    // The bridge calls (not the messages) recorded since the last look, as "Class.method(args)".
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        // Taking the events also removes them, so each look covers only what happened since the
        // one before. Tests use a bare Calls() to discard earlier entries.
        for (const json& j : test::TakeEvents(e, "bridge")) {
            if (!j.contains("class")) continue;
            std::string c = j["class"].get<std::string>() + "." + j["method"].get<std::string>() + "(";
            // Arguments are joined by a comma without a space, as in "Camera.open(0)" or "f(a,b)".
            // Each must be recorded as a string, since the JSON library throws on any other type
            // here.
            for (size_t i = 0; i < j["args"].size(); ++i) c += (i ? "," : "") + j["args"][i].get<std::string>();
            out.push_back(c + ")");
        }
        return out;
    }
    AndroidCameraStandIn& Camera() { return *JavaBridge::Of(e).StandIn<AndroidCameraStandIn>(); }
};

TEST_F(ManagerPluginTest, TheHelpersAreInitialisedInOrderTwoSecondsAfterStartWithTheObjectsName) {
    Make(true, true, true);
    t.Frames(1);
    // The two checks bracket the delay: nothing has been called after about 1.9 seconds, and all
    // three calls are there after about 2.1.
    t.Seconds(1.9);
    EXPECT_TRUE(Calls().empty());
    t.Seconds(0.2);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"korvane.app.helperplugin.CommonHelper.InitHelper(PluginBridge)",
                                        "korvane.app.helperplugin.CameraHelper.InitHelper(PluginBridge)",
                                        "korvane.app.helperplugin.ProximitySensorHelper.InitHelper(PluginBridge)"}));
    t.Seconds(5);
    EXPECT_TRUE(Calls().empty());  // once only
}

TEST_F(ManagerPluginTest, ADisabledHelperIsNotInitialisedButStillServesItsCalls) {
    Make(true, false, false);
    t.Frames(1);
    t.Seconds(2.1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"korvane.app.helperplugin.CommonHelper.InitHelper(PluginBridge)"});
    // Vibrate goes through CameraHelper although enableCamera is false. The flags decide only
    // which helpers get InitHelper, not which calls are passed on.
    ManagerPlugin::Vibrate();
    ManagerPlugin::CreateWebView("You May Like", "https://example.org/games/appStore/ectometer");
    ManagerPlugin::CreateImageForDownload("Wallpaper", "https://example.org/w.png");
    EXPECT_EQ(
        Calls(),
        (std::vector<std::string>{
            "korvane.app.helperplugin.CameraHelper.Vibrate()",
            "korvane.app.helperplugin.CommonHelper.CreateWebView(You May "
            "Like,https://example.org/games/appStore/ectometer)",
            "korvane.app.helperplugin.CommonHelper.CreateImageForDownload(Wallpaper,https://example.org/w.png)"}));
}

TEST_F(ManagerPluginTest, AChangedPrefixNamesTheHelpersClasses) {
    // Set before the first frame, so the delayed InitHelper call already uses it. The later static
    // call picks up the same prefix, which replaces everything before the helper's class name.
    Make(true, false, false).prefix = "org.example.helpers";
    t.Frames(1);
    t.Seconds(2.1);
    ManagerPlugin::Vibrate();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"org.example.helpers.CommonHelper.InitHelper(PluginBridge)",
                                                 "org.example.helpers.CameraHelper.Vibrate()"}));
}

TEST_F(ManagerPluginTest, OnlyTheExactTextTrueIsANearObject) {
    Make(false, false, false);
    t.Frames(1);
    std::vector<bool> got;
    plugin->callBackProximitySensor.Subscribe(this, [&](bool near) { got.push_back(near); });
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"True", false}, {"1", false}, {"false", false}, {"", false}};
    for (auto& [text, near] : cases) {
        got.clear();
        // The way the plugin reports: a message to the manager's object, delivered next frame.
        JavaBridge::Of(e).SendMessage("PluginBridge", "CallBackProximity", text);
        t.Frames(1);
        // Comparing the whole vector checks that each message causes exactly one callback. A text
        // other than "true" is still reported, as false, and not dropped.
        EXPECT_EQ(got, std::vector<bool>{near}) << '"' << text << '"';
    }
}

TEST_F(ManagerPluginTest, TracesAndUnsubscribedReportsAreTakenQuietly) {
    Make(false, false, false);
    t.Frames(1);
    // Empties the log of anything written at start-up, so the check at the end sees only what the
    // two messages cause.
    e.GetLog().TakeLines();
    JavaBridge::Of(e).SendMessage("PluginBridge", "CallBackTrace", "ready");
    JavaBridge::Of(e).SendMessage("PluginBridge", "CallBackProximity", "true");
    t.Frames(1);
    EXPECT_TRUE(e.GetLog().TakeLines().empty());
}

TEST_F(ManagerPluginTest, TheFlashlightTogglesWhileTheCameraIsHeldAndGoesOutWithIt) {
    Make(false, false, false);
    ManagerPlugin::FlashLightOn(true);
    EXPECT_TRUE(Camera().IsOpen());
    EXPECT_TRUE(Camera().TorchOn());
    // While the camera is held, true acts as a toggle: the second call puts the torch out but
    // keeps the camera open, and the third lights it again. Only false gives the camera back.
    ManagerPlugin::FlashLightOn(true);
    EXPECT_TRUE(Camera().IsOpen());
    EXPECT_FALSE(Camera().TorchOn());
    ManagerPlugin::FlashLightOn(true);
    EXPECT_TRUE(Camera().TorchOn());
    ManagerPlugin::FlashLightOn(false);
    EXPECT_FALSE(Camera().IsOpen());
    EXPECT_FALSE(Camera().TorchOn());
    ManagerPlugin::FlashLightOn(false);  // nothing held: nothing to release
    const auto calls = Calls();
    // False was passed twice but release was called once, so the second call found no camera held
    // and left the bridge alone.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "android.hardware.Camera.release()"), 1);
    EXPECT_EQ(calls.front(), "android.hardware.Camera.open(0)");
    // And the camera can be had again afterwards.
    ManagerPlugin::FlashLightOn(true);
    // Lighting again after the release shows that the manager dropped its old camera and opened a
    // new one.
    EXPECT_TRUE(Camera().TorchOn());
}

TEST_F(ManagerPluginTest, ACameraThatCannotBeOpenedDropsTheRequest) {
    Make(false, false, false);
    // Someone else holds camera 0.
    JavaBridge& jb = JavaBridge::Of(e);
    // Opens the camera straight through the bridge, so the manager does not know of it and its own
    // open is refused.
    const JavaObject other = jb.CallStatic("android.hardware.Camera", "open", {"0"}).Object();
    ASSERT_TRUE(other.Valid());
    // Discards the record of the open just made, so that the next look shows only the manager's
    // attempt.
    Calls();
    ManagerPlugin::FlashLightOn(true);
    // After the failed open no further camera call follows, so the request ends there and is not
    // tried again.
    EXPECT_EQ(Calls(), std::vector<std::string>{"android.hardware.Camera.open(0)"});
    EXPECT_FALSE(Camera().TorchOn());
    ManagerPlugin::FlashLightOn(false);
    // The manager holds nothing, so switching off makes no call and does not release the camera
    // held by the other side.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ManagerPluginTest, WithoutAManagerTheStaticCallsDoNothing) {
    // Make is not called in this test, so there is no manager instance for the static calls to go
    // through, and none of them reaches the bridge.
    ManagerPlugin::Vibrate();
    ManagerPlugin::FlashLightOn(true);
    ManagerPlugin::CreateWebView("t", "https://example.org");
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace ecto
