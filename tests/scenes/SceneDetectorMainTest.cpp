// "Scene_DetectorMain": the art at its places, the chosen model wired to it under its fields'
// names, the buttons bound by handler name, the main scene's corners left free, and the badge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "detectors/core/SceneDeviceMain.h"
#include "detectors/core/SceneDeviceMainNew.h"
#include "detectors/core/SceneDeviceMainNewNew.h"
#include "platform/core/DrawList.h"
#include "tests/detectors/EmfTestScene.h"
#include "tests/support/PngImage.h"

namespace ecto {
namespace {

using test::EmfTestScene;

// Each entry is both the constructor argument that picks the model for EmfTestScene and the string
// the wiring test branches on. Whatever is not SceneDeviceMainNewNew falls into that test's else
// branch, which requires a SceneDeviceMain component, so a model of another kind added here needs
// a branch of its own there.
const std::string kModels[] = {"SceneDeviceMainNewNew", "SceneDeviceMain", "SceneDeviceMainNew"};

// The size of a built picture.
Vec2 PngSize(const std::string& sprite) {
    // The sprite name doubles as a relative path: "emf/led_on_0" is read from art/emf/led_on_0.png
    // under the asset directory. DrawList::Build takes this function as its source of picture
    // sizes.
    const test::PngImage png(std::string(ECTO_TEST_ASSET_DIR) + "/art/" + sprite + ".png");
    return {static_cast<float>(png.Width()), static_cast<float>(png.Height())};
}

// The scene object only leads to the engine; the count runs over the engine's objects, not just
// those below the controller. A second button bound to the same handler elsewhere therefore turns
// the expected 1 into 2.
int Bound(const SceneObject& scene, const char* handler) {
    int n = 0;
    scene.GetEngine().ForEachObject([&](SceneObject& o) {
        if (auto* b = o.Get<Button>(); b && b->onClick.HasHandler(handler)) ++n;
    });
    return n;
}

class SceneDetectorMainTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneDetectorMainTest, CarriesTheChosenModelWiredUnderItsFieldNames) {
    EmfTestScene s{GetParam()};
    std::vector<std::string> names = {"Scene_DetectorMain",       "Canvas_Background", "Canvas_Buttons",
                                      "CG_Notification",          "Button_OnOff",      "Button_OnOff/Image_Passive",
                                      "Button_OnOff/Image_Active"};
    if (GetParam() == "SceneDeviceMainNewNew") {
        EXPECT_NE(s.controller->Get<SceneDeviceMainNewNew>(), nullptr);
        for (const char* n : {"_spriteArrow", "_spriteArrowSmall", "_spriteButtonGlow"}) names.push_back(n);
        for (int i = 0; i < 5; ++i) {
            names.push_back("_arrayDiodeOn[" + std::to_string(i) + "]");
            names.push_back("_arrayDiodeGlow[" + std::to_string(i) + "]");
        }
    } else {
        SceneDeviceMain* m = s.controller->Get<SceneDeviceMain>();
        ASSERT_NE(m, nullptr);
        // The lookup above has to succeed for both models of this branch, so the cast tells them
        // apart: it must give non-null for SceneDeviceMainNew and null for SceneDeviceMain.
        EXPECT_EQ(dynamic_cast<SceneDeviceMainNew*>(m) != nullptr, GetParam() == "SceneDeviceMainNew");
        for (const char* n : {"Item_Arrow", "Item_Diods", "Item_DeviceAura", "Item_DeviceAura/Image_On",
                              "Item_DeviceAura/Image_Idle", "Item_DeviceAura/Sprite_Glow", "Item_DeviceAura/TR_Arrow"})
            names.push_back(n);
        for (int i = 0; i < 5; ++i) {
            const std::string led = "arrayDiods[" + std::to_string(i) + "]";
            names.push_back(led);
            names.push_back(led + "/SR_DiodActive");
            names.push_back(led + "/SR_DiodGlow");
        }
    }
    // A name counts as found when it is the whole path or the tail of one after a slash. The slash
    // keeps "Item_Arrow" from matching an object called "Big_Item_Arrow", and entries with a
    // slash, such as "Button_OnOff/Image_Active", check the parent too. A name never found reads
    // as false below, because the map's operator[] creates it that way.
    std::map<std::string, bool> found;
    s.e.ForEachObject([&](SceneObject& o) {
        const std::string path = o.Path();
        for (const auto& n : names)
            if (path == n || (path.size() > n.size() && path.ends_with("/" + n))) found[n] = true;
    });
    for (const auto& n : names) EXPECT_TRUE(found[n]) << "no object named " << n;
    EXPECT_EQ(s.controller->Components().size(), 1u) << "one controller on the object";

    // Handlers are matched by their exact text, so the spelling here has to stay the same as in
    // the scene, "Trigget" included.
    for (const char* h : {"Trigget_Click_ButtonOnOff", "Trigger_Click_ButtonAuraOnOff", "Trigget_Click_ButtonSugest",
                          "Trigget_Click_ButtonShare", "Trigget_Click_ButtonGoToShop"})
        EXPECT_EQ(Bound(*s.controller, h), 1) << h;
}

TEST_P(SceneDetectorMainTest, RendersThroughTheMainCameraOnceHandedOver) {
    EmfTestScene s{GetParam()};
    EXPECT_EQ(s.e.Find("GO_Camera"), nullptr) << "the scene's own camera is destroyed";
    EXPECT_EQ(s.Component<Canvas>("Canvas_Background").renderCamera.Get(), s.mainCamera);
    EXPECT_EQ(s.Component<Canvas>("Canvas_Buttons").renderCamera.Get(), s.mainCamera);
}

TEST_P(SceneDetectorMainTest, TheBadgePulsesUntilTheSelectorIsOpened) {
    EmfTestScene s{GetParam()};
    OpacityGroup& badge = s.Component<OpacityGroup>("CG_Notification");
    // One pulse takes 1.2 seconds: alpha 0.3 at the start, 1 after 0.6 seconds and 0.3 again after
    // another 0.6. The waits add up, so extra time spent between these checks would shift the
    // later ones.
    EXPECT_NEAR(badge.alpha, 0.3f, 0.05f);
    s.t.Seconds(0.6);
    EXPECT_NEAR(badge.alpha, 1, 0.02f);
    s.t.Seconds(0.6);
    EXPECT_NEAR(badge.alpha, 0.3f, 0.02f);

    std::vector<std::string> raised;
    s.controller->Get<SceneBase>()->callBackSkin.Subscribe(&raised, [&](std::string a) { raised.push_back(a); });
    // One press has three effects checked here: the skin callback gets "GoToShop" once, "Notified"
    // is stored as 1, and the badge object is switched off. The stored value is what keeps the
    // badge hidden in the next test.
    s.Press("Trigget_Click_ButtonGoToShop");
    EXPECT_EQ(raised, std::vector<std::string>{"GoToShop"});
    EXPECT_EQ(s.e.Prefs().GetInt("Notified", 0), 1);
    EXPECT_FALSE(badge.Object().ActiveSelf());
    // Alpha is sampled after the press, and 0.3 seconds is half of an upward swing, so a pulse
    // still running on the hidden badge would show as a changed value.
    const float a = badge.alpha;
    s.t.Seconds(0.3);
    EXPECT_FLOAT_EQ(badge.alpha, a) << "the pulse is stopped";
}

TEST_P(SceneDetectorMainTest, TheBadgeStaysHiddenOnceNotified) {
    EmfTestScene s{GetParam(), [](PrefStore& p) { p.SetInt("Notified", 1); }};
    EXPECT_FALSE(s.Object("CG_Notification").ActiveSelf());
}

// Runs each TEST_P above once per entry of kModels. The layout tests below use a plain fixture and
// cover SceneDeviceMainNewNew alone.
INSTANTIATE_TEST_SUITE_P(Models, SceneDetectorMainTest, ::testing::ValuesIn(kModels));

class SceneDetectorMainLayoutTest : public ::testing::Test {
protected:
    // Declaration order matters: m is taken from s, and the items in list point at objects of s,
    // so s has to be built first and destroyed last.
    EmfTestScene s;
    SceneDeviceMainNewNew& m = s.Controller<SceneDeviceMainNewNew>();
    DrawList list;
    // The list is built once, before the test body runs. A test that moves or hides something and
    // then wants to check drawing has to build it again.
    void SetUp() override { list.Build(s.e, PngSize); }
    // The index is the place in drawing order, so a higher one lies on top. Names may repeat, and
    // the first match wins; -1 means no item of that name is drawn.
    int DrawIndex(std::string_view name) const {
        const auto& items = list.Items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].object->Name() == name) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(SceneDetectorMainLayoutTest, EveryPieceSitsWhereTheLayoutPutsIt) {
    struct Piece {
        const char* name;
        Vec2 at;
    };
    // Positions are world positions in layout units, with the origin at the screen's centre and y
    // upwards. Parts that turn or light up together share one point: the needle and its cap at (0,
    // 226), the aura pieces at (0, -160).
    std::vector<Piece> pieces = {{"Background", {0, 0}},
                                 {"Body", {0, 100}},
                                 {"Dial", {0, 450}},
                                 {"_spriteArrow", {0, 226}},
                                 {"Needle", {0, 226}},
                                 {"NeedleCap", {0, 226}},
                                 {"Glass", {0, 450}},
                                 {"AuraIdle", {0, -160}},
                                 {"AuraOn", {0, -160}},
                                 {"AuraGlow", {0, -160}},
                                 {"_spriteArrowSmall", {0, -160}},
                                 {"Button_OnOff", {0, -430}},
                                 {"Button_Aura", {300, -430}},
                                 {"_spriteButtonGlow", {300, -430}},
                                 {"Button_Sugest", {-340, -715}},
                                 {"Button_GoToShop", {0, -715}},
                                 {"Button_Share", {340, -715}},
                                 {"CG_Notification", {47, -668}}};
    for (const Piece& p : pieces) {
        Vec2 at = s.Object(p.name).transform.Position();
        EXPECT_NEAR(at.x, p.at.x, 1e-3) << p.name;
        EXPECT_NEAR(at.y, p.at.y, 1e-3) << p.name;
    }
    for (int i = 0; i < 5; ++i) {
        // The five LEDs stand 150 units apart and centred: x is -300, -150, 0, 150 and 300.
        const float x = -300.0f + 150.0f * static_cast<float>(i);
        for (SpriteRenderer* sr : {m._arrayDiodeOn[i].Get(), m._arrayDiodeGlow[i].Get()}) {
            Vec2 at = sr->Object().transform.Position();
            EXPECT_NEAR(at.x, x, 1e-3) << sr->Object().Path();
            EXPECT_NEAR(at.y, 65, 1e-3) << sr->Object().Path();
            // The pointer comparison tells which of the two renderers this pass holds, so for i =
            // 2 the lit sprite must be "emf/led_on_2" and the glow "emf/led_glow_2".
            EXPECT_EQ(sr->sprite,
                      (sr == m._arrayDiodeOn[i].Get() ? "emf/led_on_" : "emf/led_glow_") + std::to_string(i));
        }
        EXPECT_EQ(m._arrayDiodeGlow[i]->blend, BlendMode::Additive);
    }
}

TEST_F(SceneDetectorMainLayoutTest, TheNeedleTurnsAboutItsPivotAndStandsUprightAtReadingZero) {
    SceneObject& needle = s.Object("Needle");
    EXPECT_EQ(needle.Get<SpriteRenderer>()->pivot, (Vec2{0.5f, 0.1f}));
    EXPECT_EQ(s.Object("_spriteArrowSmall").Get<SpriteRenderer>()->pivot, (Vec2{0.5f, 0.1f}));
    struct Case {
        float reading, needleZ;  // the picture's world z: 0 upright, positive to the left
    };
    // The expected angle is -0.9 times the reading, brought into 0 to 360: -50 gives 45, 50 gives
    // -45 or 315, and 25 gives -22.5 or 337.5.
    for (Case c : {Case{0, 0}, Case{-50, 45}, Case{50, 315}, Case{25, 337.5f}}) {
        m.ArrowAngle(c.reading);
        // The remainder compares angles modulo a full turn, so -45 and 315 count as equal.
        EXPECT_NEAR(std::remainder(needle.transform.Rotation() - c.needleZ, 360.0f), 0, 1e-3) << c.reading;
        Vec2 pivot = needle.transform.Position();
        EXPECT_NEAR(pivot.x, 0, 1e-3);
        EXPECT_NEAR(pivot.y, 226, 1e-3) << "the needle turns about its pivot";
    }
}

TEST_F(SceneDetectorMainLayoutTest, LayersDrawBackToFront) {
    const std::vector<std::string> order = {"Background",
                                            "Body",
                                            "Dial",
                                            "Needle",
                                            "NeedleCap",
                                            "Led0",
                                            "_arrayDiodeOn[0]",
                                            "_arrayDiodeGlow[0]",
                                            "AuraIdle",
                                            "_spriteArrowSmall",
                                            "Glass",
                                            "Image_Passive",
                                            "Image_Active",
                                            "Badge"};
    // Starting at -1 lets the first layer sit at index 0. Each later name must have a strictly
    // higher index than the one before it, though other items may lie between them.
    int last = -1;
    for (const auto& n : order) {
        const int at = DrawIndex(n);
        ASSERT_GE(at, 0) << n << " is not drawn";
        EXPECT_GT(at, last) << n << " is drawn too early";
        last = at;
    }
    // The list above follows LED 0 only. If each LED were drawn whole before the next one,
    // _arrayDiodeOn[1] would come before Led4 and fail here.
    EXPECT_GT(DrawIndex("_arrayDiodeOn[1]"), DrawIndex("Led4")) << "every LED body over every socket";
}

TEST_F(SceneDetectorMainLayoutTest, TheMainScenesCornersStayFree) {
    // The sound button's corner and the banner strip: only the backdrop may reach into them.
    for (const DrawItem& item : list.Items()) {
        if (item.object->Name() == "Background") continue;
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        // All four corners go through the item's matrix because a turned picture, such as the
        // needle, can have its extremes at any of them. The result is the upright box around the
        // picture.
        for (Vec2 corner :
             {item.min, item.min + Vec2{item.size.x, 0}, item.min + Vec2{0, item.size.y}, item.min + item.size}) {
            Vec2 p = item.matrix.Apply(corner);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        const std::string path = item.object->Path();
        EXPECT_GT(minY, -810) << path << " reaches into the banner strip";
        // The layout reaches from -540 to 540 across and from -960 to 960 up, so this corner is
        // 140 units square and the banner strip above 150 units high. Both conditions must hold to
        // fail: an item may pass x = -400 lower down or y = 820 further right.
        EXPECT_FALSE(minX < -400 && maxY > 820) << path << " reaches into the sound button's corner";
    }
}

}  // namespace
}  // namespace ecto
