/*
 * Tests the press animation of a button: its scale grows by 0.2 in six equal steps, one per frame,
 * and shrinks back the same way. The fixture calls the pointer handlers directly on one button and
 * counts clicks through a bound callback, so each test controls exactly how many steps have run.
 * The last test instead queues pointer input, to check how the event system tells a click from a
 * drag.
 */
#include "ui/ButtonScale.h"

#include <gtest/gtest.h>

#include "platform/core/Canvas.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

class ButtonScaleTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    SceneObject& o = e.CreateObject("Button");
    Image& image = o.Add<Image>();
    ButtonScale& b = o.Add<ButtonScale>();
    int clicks = 0;

    void SetUp() override {
        b.Bind("Trigger_ButtonClick", [this] { ++clicks; });
        t.Frames(2);  // its set-up on its first frame; frame 1 has no time before it
    }
    float Scale() const { return o.transform.LocalScale().y; }
    void Down() { b.OnPointerDown({}); }
    void Up() { b.OnPointerUp({}); }
    void Exit() { b.OnPointerExit({}); }
    void Click() { b.OnPointerClick({}); }
};

TEST_F(ButtonScaleTest, GrowsLinearlyWhilePressedAndShrinksBackOnRelease) {
    Down();
    EXPECT_NEAR(Scale(), 1 + 0.2f / 6, 1e-4);  // the first step runs at once
    // Two frames after the immediate step make three of six, a scale of 1.1.
    t.Frames(2);
    EXPECT_NEAR(Scale(), 1 + 0.2f * 3 / 6, 1e-4);
    t.Frames(3);
    EXPECT_NEAR(Scale(), 1.2f, 1e-5);
    t.Frames(10);
    EXPECT_NEAR(Scale(), 1.2f, 1e-5);  // held at full press
    EXPECT_EQ(o.transform.LocalScale().x, Scale());
    Up();
    // The release also runs its first step at once, so five more frames complete the six.
    t.Frames(5);
    EXPECT_NEAR(Scale(), 1, 1e-5);
    EXPECT_EQ(b.ScaleAmount(), 0);
}

TEST_F(ButtonScaleTest, AReleaseDuringTheGrowthShrinksFromTheSizeReached) {
    Down();
    t.Frames(2);  // three steps: 0.1
    Up();
    // The growth had reached 3/6, and the immediate first step of the release takes it to 2/6,
    // about 1.067.
    EXPECT_NEAR(Scale(), 1 + 0.2f * 2 / 6, 1e-4);
    t.Frames(2);
    EXPECT_NEAR(Scale(), 1, 1e-5);
}

TEST_F(ButtonScaleTest, TheGrowthIsAddedToTheRestScale) {
    test::TestEngine t2;
    SceneObject& half = t2.engine.CreateObject("Half");
    // Growth is added and not multiplied: 0.5 + 0.2 gives 0.7, where a factor of 1.2 would give
    // 0.6.
    half.transform.SetLocalScale({0.5f, 0.5f});
    ButtonScale& hb = half.Add<ButtonScale>();
    t2.Frames(2);
    hb.OnPointerDown({});
    t2.Frames(8);
    EXPECT_NEAR(half.transform.LocalScale().y, 0.7f, 1e-5);
}

TEST_F(ButtonScaleTest, ASecondDownAndAnUpWithoutAPressAreIgnored) {
    Up();
    t.Frames(3);
    EXPECT_EQ(Scale(), 1);
    Down();
    t.Frames(2);
    const float reached = Scale();
    Down();  // must not restart the growth
    // The scale is 1.1 here; a restarted growth would have dropped it to its first step, about
    // 1.033.
    EXPECT_EQ(Scale(), reached);
    t.Frames(10);
    EXPECT_NEAR(Scale(), 1.2f, 1e-5);
}

TEST_F(ButtonScaleTest, LeavingWhilePressedShrinksAndTheLaterReleaseDoesNothing) {
    Down();
    t.Frames(10);
    Exit();
    // Leaving ends the press itself, which is why the later Up finds nothing to release.
    EXPECT_FALSE(b.TouchDown());
    t.Frames(10);
    EXPECT_NEAR(Scale(), 1, 1e-5);
    Up();
    t.Frames(3);
    EXPECT_EQ(Scale(), 1);
}

TEST_F(ButtonScaleTest, DisabledDuringAPressItKeepsFullSizeUntilAReleaseAfterItIsEnabled) {
    Down();
    // Disabling blocks new pointer events but leaves a running growth alone.
    b.Enable(false);
    t.Frames(10);
    EXPECT_NEAR(Scale(), 1.2f, 1e-5);  // the growth went on
    Up();
    t.Frames(10);
    EXPECT_NEAR(Scale(), 1.2f, 1e-5);  // the release was ignored
    b.Enable(true);
    Down();  // still pressed as far as the button knows: ignored
    Up();
    t.Frames(10);
    EXPECT_NEAR(Scale(), 1, 1e-5);
    // The accepted release cleared the press, so a new one grows the button again.
    Down();
    t.Frames(10);
    EXPECT_NEAR(Scale(), 1.2f, 1e-5);
}

TEST_F(ButtonScaleTest, ADisabledButtonNeitherScalesNorClicksAndLetsTouchesThrough) {
    EXPECT_TRUE(image.catchesTouches);
    Click();
    EXPECT_EQ(clicks, 1);
    b.Enable(false);
    EXPECT_FALSE(image.catchesTouches);
    Down();
    t.Frames(5);
    Click();
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(clicks, 1);
    b.Enable(true);
    EXPECT_TRUE(image.catchesTouches);
}

// Through the event system: a press and release on it clicks; a drag that starts on it does not.
TEST_F(ButtonScaleTest, ADragThatStartsOnTheButtonIsNoClick) {
    SceneObject& canvas = e.CreateObject("Canvas");
    canvas.transform.MakeRect({});
    canvas.transform.SetRootSize({1080, 1920});
    canvas.Add<Canvas>();
    SceneObject& button = e.CreateObject("Pressable", &canvas);
    button.transform.MakeRect({.sizeDelta = {300, 300}});
    button.Add<Image>().catchesTouches = true;
    ButtonScale& press = button.Add<ButtonScale>();
    int pressed = 0;
    press.Bind("Trigger", [&pressed] { ++pressed; });
    t.Frames(1);
    // Queued input is given in screen positions, so the middle of the canvas is converted first.
    const Vec2 centre = e.GetScreen().WorldToScreen({0, 0});
    e.Ui().Queue({PointerInput::Type::Down, 0, centre});
    e.Ui().Queue({PointerInput::Type::Up, 0, centre});
    // Down and up handled within the same frame still make a click.
    t.Frames(1);
    EXPECT_EQ(pressed, 1);
    e.Ui().Queue({PointerInput::Type::Down, 0, centre});
    // Moving 30 along x before the release is enough to count as a drag, so the count stays at 1.
    e.Ui().Queue({PointerInput::Type::Move, 0, centre + Vec2{30, 0}});
    e.Ui().Queue({PointerInput::Type::Up, 0, centre + Vec2{30, 0}});
    t.Frames(1);
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace ecto
