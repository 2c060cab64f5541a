#include "app/SceneMain.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "app/ManagerApp.h"
#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/prefs/PrefStore.h"
#include "tests/app/ShellFixture.h"
#include "ui/PopUpLoader.h"

namespace ecto {
namespace {

using test::ShellTest;

POPUP_STATE Suggest(SceneMain& m) { return m.PopUp_Suggest->popUpState; }
POPUP_STATE Loader() { return PopUpLoader::Instance()->popUpState; }

TEST_F(ShellTest, FirstStartStoresTheDefaultSkinBeforeAnyFrameAndShowsItThroughTheMainCamera) {
    // Set to 30 first so that the 60 expected below has to come from loading the main scene.
    e.GetClock().SetTargetFrameRate(30);
    e.Scenes().LoadNow(kMainSceneName);
    EXPECT_EQ(e.Frame(), 0);
    EXPECT_EQ(e.Prefs().GetString("CurrentSelectedSkin", ""), "DetectorMain");
    EXPECT_EQ(e.GetClock().TargetFrameRate(), 60);
    t.Frames(3);

    test::FakeDetector* d = Detector("DetectorMain");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cameraHandovers, 1);
    EXPECT_EQ(d->camera, Main().mainCamera.Get());
    EXPECT_EQ(e.Find("Camera"), nullptr);  // the detector's own camera is gone
    EXPECT_EQ(Main().sceneSkin.Get(), d);
    EXPECT_EQ(Main().currentSkinScene, e.Scenes().GetByName("Scene_DetectorMain"));
    EXPECT_EQ(Loader(), POPUP_STATE::PASSIVE);
    EXPECT_TRUE(Logged("ManagerServer: remote settings not requested: no server_base_address is set"));
}

TEST_F(ShellTest, ARestartShowsTheStoredSkin) {
    e.Prefs().SetString("CurrentSelectedSkin", "DetectorRadio");
    Start();
    EXPECT_NE(Detector("DetectorRadio"), nullptr);
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorRadio"});
}

TEST_F(ShellTest, AStoredSkinWithoutASceneFallsBackToTheDefaultSkin) {
    // The fixture registers scenes for DetectorMain and DetectorRadio alone, so this stored name
    // has nothing to load.
    e.Prefs().SetString("CurrentSelectedSkin", "DetectorSoviet");
    Start();
    EXPECT_NE(Detector("DetectorMain"), nullptr);
    EXPECT_EQ(ManagerApp::Instance()->currentSelectedSkin, "DetectorMain");
    EXPECT_TRUE(Logged("Stored skin \"DetectorSoviet\" has no scene in this build; showing \"DetectorMain\" instead"));
}

TEST_F(ShellTest, SixChoicesRequestTheInterstitialsInACycleAndTheSelectorLoadsOnce) {
    test::RegisterFakeShop(e);
    Start();
    Detector("DetectorMain")->callBackSkin.Invoke("GoToShop");
    Detector("DetectorMain")->callBackSkin.Invoke("GoToShop");  // a second tap while it loads
    EXPECT_EQ(Loader(), POPUP_STATE::IN_PROCESS);
    t.Frames(3);
    test::FakeShop* shop = Shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->camera, Main().mainCamera.Get());
    EXPECT_EQ(shop->activations, 1);
    EXPECT_EQ(Loader(), POPUP_STATE::PASSIVE);
    Events("ads");

    const char* picks[] = {"DetectorRadio", "DetectorMain",  "DetectorRadio",
                           "DetectorMain",  "DetectorRadio", "DetectorMain"};
    std::vector<std::string> placements;
    for (const char* pick : picks) {
        shop->callBackSelectSkin.Invoke(pick, false);
        t.Frames(3);
        for (auto& ev : Events("ads")) placements.push_back(ev["placement"]);
    }
    EXPECT_EQ(placements, (std::vector<std::string>{"Interstitial1", "Interstitial2", "Interstitial3", "Interstitial4",
                                                    "Interstitial5", "Interstitial1"}));
    EXPECT_EQ(shop->syncs, 6);
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorMain"});
    EXPECT_EQ(e.Prefs().GetString("CurrentSelectedSkin", ""), "DetectorMain");

    t.Seconds(SceneMain::kSelectorDelaySeconds);
    Detector("DetectorMain")->callBackSkin.Invoke("GoToShop");  // later openings only activate it
    t.Frames(2);
    EXPECT_EQ(shop->activations, 2);
    int shops = 0;
    for (auto* r : e.Scenes().Loaded()) shops += r->name == "Scene_Shop";
    EXPECT_EQ(shops, 1);
}

TEST_F(ShellTest, BackFromTheSelectorCountsAndRequestsAnAdButLoadsNothing) {
    Start();
    test::FakeDetector* before = Detector("DetectorMain");
    Events("ads");
    // An empty skin name means the selector was left without a choice. The loader popup must
    // already be down, since no scene load will follow to close it.
    Main().CallBackSelectSkin("", false);
    EXPECT_EQ(Loader(), POPUP_STATE::PASSIVE);
    t.Frames(3);
    EXPECT_EQ(Detector("DetectorMain"), before);
    EXPECT_EQ(before->cameraHandovers, 1);
    Main().CallBackSelectSkin("DetectorRadio", false);
    auto ads = Events("ads");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0]["placement"], "Interstitial1");
    EXPECT_EQ(ads[1]["placement"], "Interstitial2");
}

TEST_F(ShellTest, AfterASwapOnlyTheNewDetectorReachesTheMainController) {
    Start();
    test::FakeDetector* old = Detector("DetectorMain");
    Main().CallBackSelectSkin("DetectorRadio", false);
    EXPECT_EQ(Loader(), POPUP_STATE::IN_PROCESS);
    old->callBackSkin.Invoke("Rate");  // the old controller lives until the frame ends
    // The main controller must stop listening at the moment of the choice, not when the old scene
    // is removed, or this request would open the popup.
    EXPECT_EQ(Suggest(Main()), POPUP_STATE::PASSIVE);
    t.Frames(3);
    EXPECT_EQ(Detector("DetectorMain"), nullptr);
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorRadio"});
    EXPECT_EQ(Loader(), POPUP_STATE::PASSIVE);
    EXPECT_EQ(e.Prefs().GetString("CurrentSelectedSkin", ""), "DetectorRadio");
    Detector("DetectorRadio")->callBackSkin.Invoke("Rate");
    EXPECT_EQ(Suggest(Main()), POPUP_STATE::ACTIVE);
}

TEST_F(ShellTest, ChoosingAgainWhileASceneLoadsKeepsOnlyTheLastChoice) {
    Start();
    Main().CallBackSelectSkin("DetectorRadio", false);
    // DetectorMain is also the skin that was showing at first. Returning to it must still drop the
    // pending DetectorRadio scene, leave one detector and take the loader down.
    Main().CallBackSelectSkin("DetectorMain", false);
    t.Frames(4);
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorMain"});
    ASSERT_NE(Detector("DetectorMain"), nullptr);
    EXPECT_EQ(Main().sceneSkin.Get(), Detector("DetectorMain"));
    EXPECT_EQ(Loader(), POPUP_STATE::PASSIVE);
}

TEST_F(ShellTest, RequestsRouteToTheirHandlersAndUnknownOnesAreIgnored) {
    Start();
    test::FakeDetector* d = Detector("DetectorMain");
    d->callBackSkin.Invoke("Dance");
    EXPECT_EQ(Suggest(Main()), POPUP_STATE::PASSIVE);
    d->callBackSkin.Invoke("Share");
    bool shared = false;
    for (auto& call : Events("bridge")) shared |= call["method"] == "IntentShare";
    EXPECT_TRUE(shared);
    d->callBackSkin.Invoke("Rate");
    EXPECT_EQ(Suggest(Main()), POPUP_STATE::ACTIVE);  // at once, without a fade
}

TEST_F(ShellTest, AMissingSkinSceneLogsAndLeavesTheDetectorRunning) {
    Start();
    test::FakeDetector* d = Detector("DetectorMain");
    PopUpLoader::Message("Loading", true);  // as the selector does when it closes on a choice
    // No scene is registered for this skin, so the refusal has to close the loader raised above;
    // otherwise it would stay up with no load to end it.
    Main().CallBackSelectSkin("DetectorSoviet", false);
    EXPECT_TRUE(Logged("Skin \"DetectorSoviet\" is not shown: its scene \"Scene_DetectorSoviet\" is not built yet"));
    EXPECT_EQ(Loader(), POPUP_STATE::PASSIVE);
    t.Frames(3);
    // The same object, not a reloaded copy: the refused choice must leave both the running scene
    // and the stored skin as they were.
    EXPECT_EQ(Detector("DetectorMain"), d);
    EXPECT_EQ(e.Prefs().GetString("CurrentSelectedSkin", ""), "DetectorMain");
}

// A skin whose scene loads without its controller cannot be shown: when chosen, the detector on
// screen and the stored choice stay; stored, the default skin shows at the next start.
void RegisterSceneWithoutController(Engine& e, const std::string& skin) {
    e.Scenes().Register("Scene_" + skin, [](SceneBuild& b) { b.Create("Camera").Add<Camera>(); });
}

TEST_F(ShellTest, AChosenSkinWithoutAControllerLeavesTheShownSkinAndTheStoredChoice) {
    RegisterSceneWithoutController(e, "DetectorSoviet");
    Start();
    test::FakeDetector* d = Detector("DetectorMain");
    Main().CallBackSelectSkin("DetectorSoviet", false);
    t.Frames(4);
    EXPECT_TRUE(
        Logged("Skin \"DetectorSoviet\" is not shown: its scene has no object \"Scene_DetectorSoviet\" with a "
               "scene controller"));
    EXPECT_EQ(Detector("DetectorMain"), d);
    EXPECT_EQ(Main().sceneSkin.Get(), d);
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorMain"});
    EXPECT_EQ(e.Prefs().GetString("CurrentSelectedSkin", ""), "DetectorMain");
    EXPECT_EQ(ManagerApp::Instance()->currentSelectedSkin, "DetectorMain");
    EXPECT_EQ(Loader(), POPUP_STATE::PASSIVE);
    d->callBackSkin.Invoke("Rate");
    EXPECT_EQ(Suggest(Main()), POPUP_STATE::ACTIVE) << "its requests still reach the main controller";
}

TEST_F(ShellTest, AStoredSkinWithoutAControllerGivesTheDefaultSkinAtStart) {
    RegisterSceneWithoutController(e, "DetectorSoviet");
    e.Prefs().SetString("CurrentSelectedSkin", "DetectorSoviet");
    Start();
    EXPECT_NE(Detector("DetectorMain"), nullptr);
    EXPECT_EQ(Main().sceneSkin.Get(), Detector("DetectorMain"));
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorMain"});
    EXPECT_EQ(e.Prefs().GetString("CurrentSelectedSkin", ""), "DetectorMain");
    EXPECT_TRUE(Logged("Showing \"DetectorMain\" instead of \"DetectorSoviet\""));
}

// The rate button leaves for the store's web page; coming back more than 9 seconds later counts
// as a visit, and from then on "Rate" shows nothing. A page that did not open was not visited,
// however long the app is away afterwards.
struct StoreVisit {
    bool pressed;
    bool pageOpens;
    double awaySeconds;
    bool counts;
};
void PrintTo(const StoreVisit& v, std::ostream* os) {
    *os << (v.pressed ? "pressed" : "not pressed") << (v.pageOpens ? "" : ", page fails") << ", away " << v.awaySeconds
        << " s";
}

class StoreVisitTest : public ShellTest, public ::testing::WithParamInterface<StoreVisit> {
protected:
    std::vector<std::string> opened;
    // Stands in for the desktop's browser, which tests never start.
    void StubBrowser(bool pageOpens) {
        Main().openUrl = [this, pageOpens](const std::string& url) {
            opened.push_back(url);
            return pageOpens;
        };
    }
};

TEST_P(StoreVisitTest, ReturningFromTheStorePage) {
    const StoreVisit& v = GetParam();
    Start();
    StubBrowser(v.pageOpens);
    test::FakeDetector* d = Detector("DetectorMain");
    Events("url");
    if (v.pressed) {
        d->callBackSkin.Invoke("Rate");
        e.Find("Button_Rate")->Get<Button>()->onClick.Invoke();
        EXPECT_EQ(Suggest(Main()), POPUP_STATE::PASSIVE);
        const std::string page = "https://play.google.com/store/apps/details?id=com.ectometer.app";
        EXPECT_EQ(opened, std::vector<std::string>{page});
        auto urls = Events("url");
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0]["url"], page);
        EXPECT_EQ(urls[0]["opened"], v.pageOpens);
        EXPECT_EQ(Logged("The store page did not open; the visit is not counted"), !v.pageOpens);
    }
    e.onPause.Invoke(true);
    // The wall clock is moved and no frame runs in between, so the visit is judged from the time
    // stamp when the pause ends.
    e.GetClock().ShiftWall(v.awaySeconds);
    e.onPause.Invoke(false);
    EXPECT_EQ(e.Prefs().GetInt("HasAuraDetector", 0), v.counts ? 1 : 0);
    // The stamp is zero after the return in every case, counted or not, so a later return cannot
    // count the same press.
    EXPECT_EQ(Main().TimeStamp(), 0);
    d->callBackSkin.Invoke("Rate");
    EXPECT_EQ(Suggest(Main()), v.counts ? POPUP_STATE::PASSIVE : POPUP_STATE::ACTIVE);
}

// The first two rows sit on the limit: 9 seconds is not more than 9, while 10 is. The other two
// are away for 100 seconds and still do not count, one because the page failed, the other because
// nothing was pressed.
INSTANTIATE_TEST_SUITE_P(Visits, StoreVisitTest,
                         ::testing::Values(StoreVisit{true, true, 9, false}, StoreVisit{true, true, 10, true},
                                           StoreVisit{true, false, 100, false}, StoreVisit{false, true, 100, false}));

TEST_F(StoreVisitTest, PausingAloneDoesNotEndAPendingVisit) {
    Start();
    StubBrowser(true);
    Main().Trigget_ButtonClick_Rate();
    int32_t stamp = Main().TimeStamp();
    // A stamp above zero marks a visit that has begun. Leaving the app pauses it, so clearing the
    // stamp on pause would lose the visit before the user comes back.
    EXPECT_GT(stamp, 0);
    e.onPause.Invoke(true);
    EXPECT_EQ(Main().TimeStamp(), stamp);
}

}  // namespace
}  // namespace ecto
