// The main scene as built, with the app's real detector scene loaded beneath it: touches go
// through the event system, as a user's would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/EntertainmentNotice.h"
#include "app/Manager.h"
#include "app/ManagerApp.h"
#include "app/SceneMain.h"
#include "platform/automation/ObjectLookup.h"
#include "platform/config/Config.h"
#include "platform/core/Canvas.h"
#include "platform/prefs/PrefStore.h"
#include "scenes/Scenes.h"
#include "services/ManagerAds.h"
#include "services/ManagerPlugin.h"
#include "services/ManagerServer.h"
#include "services/ManagerSocial.h"
#include "shop/SceneShop.h"
#include "sound/ManagerSounds.h"
#include "sound/SoundTable.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TestEngine.h"
#include "ui/LoaderDotsPulse.h"
#include "ui/ManagerMessage.h"
#include "ui/ManagerPopUps.h"
#include "ui/PopUpLoader.h"
#include "ui/PopUpSound.h"
#include "ui/RowMessage.h"

namespace ecto {
namespace {

// Builds the main scene in a test engine and checks it from outside, through object names,
// canvases, stored preferences and what the event system finds on top at a point. A test may first
// store a config or preference, then calls Start, which loads the scene and runs a few frames. Tap
// turns an object's rectangle into a screen point and queues a touch there, so whatever lies on
// top receives it. Pop-ups, scrolling and scene changes take time, so tests step frames or seconds
// between a touch and its check.
struct Box {
    Vec2 min, max;
    // The comparisons are strict, so boxes that only share an edge do not overlap: with one ending
    // at x = -400 and the next starting there, -400 < -400 is false.
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    Vec2 Centre() const { return (min + max) * 0.5f; }
};

// A UI rectangle's corners in reference units.
Box BoxOf(const SceneObject& o) {
    Affine m = o.transform.WorldMatrix();
    Vec2 a = m.Apply(o.transform.RectMin());
    Vec2 b = m.Apply(o.transform.RectMin() + o.transform.RectSize());
    // A mirrored transform can swap the two corners, so each axis is sorted again. Two opposite
    // corners are enough only while the rectangle is not tilted.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

class MainSceneTest : public ::testing::Test {
protected:
    test::TestEngine t;
    // Bound to the engine inside `t`, so `t` must stay declared before it.
    Engine& e = t.engine;

    void SetUp() override {
        e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
        // Only registers the scenes; loading waits for Start, so a test can still change the
        // config or the preferences first.
        RegisterScenes(e);
    }
    void Start(bool noticeSeen = true) {
        // Must be stored before the scene loads, or the first start's notice opens and takes the
        // touches.
        if (noticeSeen) e.Prefs().SetInt(EntertainmentNotice::kKeyShown, 1);
        e.Scenes().LoadNow(kMainSceneName);
        t.Frames(3);
    }
    SceneObject& Object(const std::string& name) {
        SceneObject* o = e.Find(name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return *o;
    }
    // A press and release at the centre of `o`, delivered by the next frame.
    void Tap(const SceneObject& o) {
        // The event queue takes screen pixels, while BoxOf works in world units.
        Vec2 px = e.GetScreen().WorldToScreen(BoxOf(o).Centre());
        e.Ui().Queue({PointerInput::Type::Down, 0, px});
        e.Ui().Queue({PointerInput::Type::Up, 0, px});
        t.Frames(1);
    }
};

TEST_F(MainSceneTest, EveryManagerIsRegisteredUnderTheObjectThatSurvivesSceneLoads) {
    Start();
    SceneObject& manager = Object("Manager");
    EXPECT_EQ(manager.Scene(), SceneManager::kKeptScene);
    EXPECT_NE(Manager::Instance(), nullptr);
    const Component* managers[] = {ManagerApp::Instance(),    ManagerSounds::Instance(), ManagerServer::Instance(),
                                   ManagerPlugin::Instance(), ManagerSocial::Instance(), ManagerAds::Instance(),
                                   ManagerPopUps::Instance()};
    for (const Component* m : managers) {
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Object().Parent(), &manager) << m->Object().Name();
    }
    EXPECT_FALSE(ManagerServer::Instance()->androidAppID.empty());
    ASSERT_NE(SceneMain::Instance(), nullptr);
    EXPECT_EQ(SceneMain::Instance()->Object().Name(), "SceneMain");
    EXPECT_NE(ManagerPopUps::Instance()->templatePopUpOk.Get(), nullptr);
}

TEST_F(MainSceneTest, OverlaysDrawAboveTheDetectorThroughTheMainCamera) {
    Start();
    ASSERT_NE(e.Scenes().GetByName("Scene_DetectorMain").id, 0u);
    const Camera* camera = SceneMain::Instance()->mainCamera.Get();
    const SceneId mainScene = e.Scenes().GetByName(kMainSceneName).id;
    // Both extremes start far outside the orders in use, so the first canvas on each side replaces
    // them. A canvas in any scene but the main one counts on the detector's side.
    int highestDetector = -1000, lowestMain = 1000;
    e.ForEachObject([&](SceneObject& o) {
        const Canvas* c = o.Get<Canvas>();
        if (!c) return;
        EXPECT_EQ(c->renderCamera.Get(), camera) << o.Name();
        if (o.Scene() == mainScene)
            lowestMain = std::min(lowestMain, c->sortOrder);
        else
            highestDetector = std::max(highestDetector, c->sortOrder);
    });
    EXPECT_GT(lowestMain, 20);  // detector canvases use 0-20; the other-apps button's is 30
    EXPECT_GT(lowestMain, highestDetector);
}

TEST_F(MainSceneTest, TheSoundLibraryHoldsEveryClipOfTheSoundTable) {
    Start();
    for (const SoundRow& row : AllSounds()) {
        const std::string name(row.name);
        DataSound* d = ManagerSounds::GetAudioClip(name);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_TRUE(d->sound) << name << " has no clip";
        EXPECT_FALSE(d->isNative) << name << ": a native one-shot would never free its player";
    }
    // Each row was found by name above, so a larger count means a clip that no row asks for.
    EXPECT_EQ(ManagerSounds::Instance()->arraySounds.size(), AllSounds().size()) << "one clip per row";
}

TEST_F(MainSceneTest, TheSoundButtonSitsInTheFreeCornerAndCoversNoDetectorControl) {
    Start();
    Box sound = BoxOf(Object("Button_Sound"));
    // The screen spans -540 to 540 across, so these four limits hold the button to a 140 by 140
    // unit square at the left edge.
    EXPECT_GE(sound.min.x, -540);
    EXPECT_LE(sound.max.x, -400);
    EXPECT_GE(sound.min.y, 820);
    EXPECT_LE(sound.max.y, 960);
    SceneId detector = e.Scenes().GetByName("Scene_DetectorMain").id;
    int controls = 0;
    e.ForEachObject([&](SceneObject& o) {
        if (o.Scene() != detector || !o.Get<Button>() || !o.transform.IsRect()) return;
        ++controls;
        EXPECT_FALSE(BoxOf(o).Overlaps(sound)) << o.Name() << " lies under the sound button";
    });
    // Without a single control found, the overlap check above would pass without testing anything.
    EXPECT_GT(controls, 0);
    EXPECT_EQ(e.Ui().TopmostAt(sound.Centre()), &Object("Button_Sound"));
}

TEST_F(MainSceneTest, TheSoundSwitchesAreReachedFromTheCornerButtonAndWriteTheStore) {
    Start();
    Tap(Object("Button_Sound"));
    // Gives the pop-up time to finish opening; its switches are tapped only once it is ACTIVE.
    t.Seconds(0.2);
    PopUpSound& popUp = *Object("PopUp_Sound").Get<PopUpSound>();
    ASSERT_EQ(popUp.popUpState, POPUP_STATE::ACTIVE);

    Tap(Object("Button_SwitchEffects"));
    EXPECT_FALSE(ManagerSounds::SoundOnEffects());
    // Off is stored as 2, not 0, so a key that was never written reads as the default 0 and fails
    // here.
    EXPECT_EQ(e.Prefs().GetInt("SoundOnEffects", 0), 2);
    EXPECT_EQ(popUp.Button_SwitchEffects->Object().Get<Image>()->sprite, "ui/switch_off");
    // Switching off the effects alone leaves the main switch on.
    EXPECT_TRUE(ManagerSounds::SoundsOn());

    Tap(Object("Button_SwitchBackgrounds"));
    EXPECT_EQ(e.Prefs().GetInt("SoundOnBackgrounds", 0), 2);
    Tap(Object("Button_SwitchAll"));  // off, then on: both loops and effects come back
    Tap(Object("Button_SwitchAll"));
    EXPECT_TRUE(ManagerSounds::SoundOnEffects());
    EXPECT_TRUE(ManagerSounds::SoundOnBackgrounds());
    EXPECT_EQ(popUp.Button_SwitchBackgrounds->Object().Get<Image>()->sprite, "ui/switch_on");

    // Looked up by its path below this pop-up, so a close button elsewhere with the same name
    // cannot be taken.
    Tap(*Object("PopUp_Sound").FindChild("GO_Content/CG_Content/Button_Close"));
    t.Seconds(0.2);
    EXPECT_EQ(popUp.popUpState, POPUP_STATE::PASSIVE);
}

TEST_F(MainSceneTest, AnOpenPopUpTakesTheTouchesMeantForTheDetector) {
    Start(false);  // the first start's notice is showing
    SceneObject& power = *e.Find("Button_OnOff");
    EXPECT_NE(e.Ui().TopmostAt(BoxOf(power).Centre()), &power);
}

TEST_F(MainSceneTest, TheMessageLogFollowsItsSetting) {
    auto config = std::make_unique<Config>();
    ASSERT_TRUE(config->ApplyOverride("message_log=true").Ok());
    // Set before Start, so the scene comes up with the log enabled.
    e.SetConfig(std::move(config));
    Start();
    SceneObject& show = Object("Button_Show");
    EXPECT_TRUE(show.ActiveInHierarchy());
    Tap(show);
    EXPECT_TRUE(Object("Panel_Message").ActiveInHierarchy());
    SceneObject& rows = Object("GO_ContainerRow");
    t.Frames(1);  // lines the start-up wrote are rows by now
    // Rows are counted relative to this number, because how many lines the start-up writes is not
    // fixed here.
    const size_t before = rows.Children().size();
    ManagerMessage::Warning(e.GetLog(), "careful");
    t.Frames(1);
    ASSERT_EQ(rows.Children().size(), before + 1);
    EXPECT_TRUE(rows.Children().back()->ActiveInHierarchy());
    EXPECT_FALSE(Object("templateMessageRow").ActiveInHierarchy());
    // The platform's own diagnostic lines, which the terminal shows only when verbose, are rows
    // too: one each, on the next frame.
    e.GetLog().Write("a diagnostic line");
    e.GetLog().Warn("a warning");
    t.Frames(1);
    // "careful" is at index `before`, the diagnostic line at before + 1 and the warning at before
    // + 2, three new rows in all.
    ASSERT_EQ(rows.Children().size(), before + 3);
    EXPECT_EQ(rows.Children()[before + 1]->Get<RowMessage>()->Text_Message->text, "a diagnostic line");
}

TEST_F(MainSceneTest, TheMessageLogIsHiddenByDefault) {
    Start();
    // The button still exists and is found by name; it is merely inactive.
    EXPECT_FALSE(Object("Button_Show").ActiveInHierarchy());
    ManagerMessage::Message(e.GetLog(), "quiet");
    EXPECT_TRUE(Object("GO_ContainerRow").Children().empty());
}

TEST_F(MainSceneTest, TheLoaderDotsLightInTurnWhileTheLoaderShows) {
    Start();
    PopUpLoader::Message("Loading", true);
    LoaderDotsPulse& pulse = *Object("LoaderDots").Get<LoaderDotsPulse>();
    ASSERT_EQ(pulse.dots.size(), 3u);
    // Index of the dot with the highest alpha; on a tie the lowest index wins.
    auto brightest = [&] {
        size_t best = 0;
        for (size_t i = 1; i < pulse.dots.size(); ++i)
            if (pulse.dots[i]->color.a > pulse.dots[best]->color.a) best = i;
        return best;
    };
    t.Seconds(0.1);
    size_t first = brightest();
    t.Seconds(pulse.period / 3);
    // A third of the period moves the light on by one dot, whichever was lit first; the remainder
    // wraps dot 2 round to dot 0.
    EXPECT_EQ(brightest(), (first + 1) % 3);
}

// A double tap on a row's choose button: the second tap lands where every detector has its
// selector button, on the skin that has just appeared, and opens nothing.
class DoubleTapOnChoose : public MainSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(DoubleTapOnChoose, ChoosesOnceAndTheSelectorStaysClosed) {
    Start();
    t.Seconds(SceneMain::kSelectorDelaySeconds);
    Tap(Object("Button_GoToShop"));
    t.Frames(3);
    t.Seconds(SceneShop::kPressDelaySeconds);
    SceneShop& shop = *Object("SceneShop").Get<SceneShop>();
    ASSERT_TRUE(shop.IsShown());
    shop.Step(1);  // the Soviet meter's row
    // Slightly longer than the scroll, so the row stands still when its position is read.
    t.Seconds(SceneShop::kScrollSeconds + 0.05);
    std::string error;
    SceneObject* choose = ObjectLookup(e).FindOne("arrayRows[1]/buttonAction", error);
    ASSERT_NE(choose, nullptr) << error;
    // Recording starts only now, so the ads checked at the end come from the choice itself.
    e.Recorder().SetEnabled(true);

    // Kept now because the selector is gone by the time the point is checked again.
    const Vec2 at = BoxOf(*choose).Centre();
    Tap(*choose);
    // Tap already runs one frame, so this makes the presses exactly GetParam() frames apart: 1
    // adds no frame, 16 adds 15.
    t.Frames(GetParam() - 1);
    Tap(*choose);
    t.Seconds(1);

    EXPECT_FALSE(shop.IsShown());
    SceneObject* soviet = e.Find("Scene_DetectorSoviet");
    ASSERT_NE(soviet, nullptr);
    EXPECT_EQ(SceneMain::Instance()->sceneSkin.Get(), soviet->Get<SceneBase>());
    EXPECT_EQ(e.Ui().TopmostAt(at), e.Find("Button_Shop")) << "the second tap fell on the new selector button";
    std::vector<std::string> placements;
    for (auto& ad : test::TakeEvents(e, "ads"))
        if (ad.value("call", "") == "ShowInterstitial") placements.push_back(ad.value("placement", ""));
    // A second choice would show up here as a second placement.
    EXPECT_EQ(placements, std::vector<std::string>{"Interstitial1"});
}

// From the very next frame to 16 frames, about 0.27 s at 60 frames a second, so the second tap
// meets different stages of the change.
INSTANTIATE_TEST_SUITE_P(FramesApart, DoubleTapOnChoose, ::testing::Values(1, 4, 16));

}  // namespace
}  // namespace ecto
