// "Scene_DetectorSPE" as built: every wired object carries its field's name (the handles of the
// automation driver), every handler has its one control, the touches reach them, and the
// wings hang symmetric from hinges at the same height.
#include <gtest/gtest.h>

#include <string>

#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/TouchArea.h"
#include "tests/detectors/SpeTestScene.h"

namespace ecto {
namespace {

class SceneDetectorSPETest : public ::testing::Test {
protected:
    test::SpeTestScene s;
    SceneDeviceSPE& m = *s.scanner;

    // A null reference gives "(unset)", so a field left unwired fails its comparison with a
    // readable message instead of crashing in Object().
    static std::string NameOf(const Component* c) { return c ? c->Object().Name() : "(unset)"; }
    static std::string NameOf(const SceneObject* o) { return o ? o->Name() : "(unset)"; }
};

TEST_F(SceneDetectorSPETest, EveryWiredObjectIsNamedAfterItsField) {
    EXPECT_EQ(NameOf(m.Canvas_Background.Get()), "Canvas_Background");
    EXPECT_EQ(NameOf(m.Canvas_Buttons.Get()), "Canvas_Buttons");
    EXPECT_EQ(NameOf(m._spriteModeRed.Get()), "_spriteModeRed");
    EXPECT_EQ(NameOf(m._spriteModeBlue.Get()), "_spriteModeBlue");
    EXPECT_EQ(NameOf(m._spriteModeYellow.Get()), "_spriteModeYellow");
    EXPECT_EQ(NameOf(m._spriteModeSwitch.Get()), "_spriteModeSwitch");
    EXPECT_EQ(NameOf(m._spriteWingsDiode1.Get()), "_spriteWingsDiode1");
    EXPECT_EQ(NameOf(m._spriteWingsDiode2.Get()), "_spriteWingsDiode2");
    EXPECT_EQ(NameOf(m.Item_Wings.Get()), "Item_Wings");
    EXPECT_EQ(NameOf(m.Item_Dot.Get()), "Item_Dot");
    for (const char* bulb : {"_spriteModeRed", "_spriteWingsDiode1"}) {
        // GO_On and GO_Off are names each bulb uses for its own children, so they are reached
        // through the bulb's fields. A search by name could return the other bulb's.
        ItemBulb* b = s.Object(bulb).Get<ItemBulb>();
        EXPECT_EQ(NameOf(b->GO_On.Get()), "GO_On");
        EXPECT_EQ(NameOf(b->GO_Off.Get()), "GO_Off");
    }
    ItemWings& wings = *m.Item_Wings;
    EXPECT_EQ(NameOf(wings.ItemWing_Left.Get()), "ItemWing_Left");
    EXPECT_EQ(NameOf(wings.ItemWing_Right.Get()), "ItemWing_Right");
    for (ItemWing* wing : {wings.ItemWing_Left.Get(), wings.ItemWing_Right.Get()}) {
        // Both wings use the names arrayDiods[0] to arrayDiods[5], so the index in the name has to
        // agree with the slot in the wing's own array.
        ASSERT_EQ(wing->arrayDiods.size(), 6u);
        for (size_t i = 0; i < wing->arrayDiods.size(); ++i) {
            ItemDiod* led = wing->arrayDiods[i].Get();
            EXPECT_EQ(NameOf(led), "arrayDiods[" + std::to_string(i) + "]");
            EXPECT_EQ(NameOf(led->SR_DiodActive.Get()), "SR_DiodActive");
            EXPECT_EQ(NameOf(led->SR_DiodGlow.Get()), "SR_DiodGlow");
        }
    }
    ItemDot& dot = *m.Item_Dot;
    EXPECT_EQ(NameOf(dot._spriteGreenLight.Get()), "_spriteGreenLight");
    EXPECT_EQ(NameOf(dot.Image_DotMain.Get()), "Image_DotMain");
    // This has to stop the test on a wrong size, since the loop below indexes three slots without
    // looking at the size again.
    ASSERT_EQ(dot._arrayGreenLights.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(NameOf(dot._arrayGreenLights[i].Get()), "_arrayGreenLights[" + std::to_string(i) + "]");
}

TEST_F(SceneDetectorSPETest, EachHandlerHasOneControlThatATouchAtItsCentreReaches) {
    for (const char* handler : {"Trigger_ButtonClick_OnOff", "Trigger_ButtonClick_Wings1", "Trigger_ButtonClick_Wings2",
                                "Trigger_ButtonClick_Shop", "Trigger_ButtonClick_Rate", "Trigger_ButtonClick_Share"}) {
        int bound = 0;
        SceneObject* button = nullptr;
        s.e.ForEachObject([&](SceneObject& o) {
            if (Button* b = o.Get<Button>(); b && b->onClick.HasHandler(handler)) ++bound, button = &o;
        });
        // Exactly one match is required before going on: with none, button would still be null on
        // the next line, and with several it would hold just the last one visited.
        ASSERT_EQ(bound, 1) << handler;
        // The hit must be the button's own object. Anything else that takes the touch at its
        // centre, even a child picture, fails the check.
        EXPECT_EQ(s.e.Ui().TopmostAt(button->transform.Position()), button) << handler << " is covered";
    }
    // Swipes come through a TouchArea with separate down and up handlers, so the button loop above
    // doesn't cover them. The radar is probed at Item_Dot's position, where SwipeArea itself must
    // be the topmost target.
    SceneObject& swipe = s.Object("SwipeArea");
    TouchArea* area = swipe.Get<TouchArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->onDown.HasHandler("Trigger_TouchDown"));
    EXPECT_TRUE(area->onUp.HasHandler("Trigger_TouchUp"));
    EXPECT_EQ(s.e.Ui().TopmostAt(s.Object("Item_Dot").transform.Position()), &swipe) << "the radar takes swipes";
}

TEST_F(SceneDetectorSPETest, TheWingsHangFromMirroredHinges) {
    const Vec2 left = s.Object("ItemWing_Left").transform.Position();
    const Vec2 right = s.Object("ItemWing_Right").transform.Position();
    EXPECT_FLOAT_EQ(left.x, -right.x);
    EXPECT_FLOAT_EQ(left.y, right.y);
    // Two hinges both at x = 0 would pass the mirror check, and so would left and right swapped.
    // Requiring the right one beyond 200 rules out both.
    EXPECT_GT(right.x, 200) << "beside the radar";
    ItemWing& wing = *m.Item_Wings->ItemWing_Right;
    // Array order is the order of the chase. With y pointing up, each LED must lie strictly lower
    // than the one before it, so the loop starts at 1 to have a neighbour to compare with.
    for (size_t i = 1; i < wing.arrayDiods.size(); ++i)
        EXPECT_LT(wing.arrayDiods[i]->Object().transform.Position().y,
                  wing.arrayDiods[i - 1]->Object().transform.Position().y)
            << "the chase runs from the hinge to the tip";
}

}  // namespace
}  // namespace ecto
