// The radar's tracer: the path of each scan mode, the trailing lights, a mode change half-way,
// and the step with the scanner off.
#include "detectors/models/ItemDot.h"

#include <gtest/gtest.h>

#include <array>

#include "detectors/models/SceneDeviceSPE.h"
#include "tests/detectors/SpeTestScene.h"

namespace ecto {
namespace {

// Drives the radar's tracer step by step and compares its three lights with worked-out positions.
// The tests steer through the state shared under s.e: the scan mode picks the path, the counter
// tells which point comes next, and GreenLightMovement moves the lights and schedules the
// following step itself. The fixture switches the scanner on first, because a step with it off
// hides the lights instead.
class ItemDotTest : public ::testing::Test {
protected:
    test::SpeTestScene s;
    ItemDot& dot = *s.scanner->Item_Dot;

    void SetUp() override {
        SceneDeviceSPE::SharedOf(s.e).isOnStatic = true;
        SceneDeviceSPE::SharedOf(s.e)._startAnimation = false;
    }
    Vec2 At(int light) { return dot._arrayGreenLights[light]->transform.AnchoredPosition(); }
};

struct PathCase {
    const char* name;
    int mode;
    std::array<Vec2, 7> heads;  // after the steps at counter 1, 2, ..., 6, 0
};

class TracerPath : public ItemDotTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(TracerPath, TheHeadVisitsSevenPointsAndTheTailFollowsOneAndTwoStepsBehind) {
    SceneDeviceSPE::SharedOf(s.e)._mode = GetParam().mode;
    SceneDeviceSPE::SharedOf(s.e)._greenLightCounter = 1;
    for (int round = 0; round < 2; ++round) {
        for (int step = 0; step < 7; ++step) {
            // Taken before the step, since each trailing light must land exactly where the light
            // ahead of it stood. No frame passes between calls, so no scheduled step can slip in.
            const Vec2 head = At(0), middle = At(1);
            dot.GreenLightMovement();
            const Vec2 want = GetParam().heads[step];
            EXPECT_NEAR(At(0).x, want.x, 1e-3f) << "round " << round << " step " << step;
            EXPECT_NEAR(At(0).y, want.y, 1e-3f) << "round " << round << " step " << step;
            EXPECT_EQ(At(1), head);
            EXPECT_EQ(At(2), middle);
        }
        EXPECT_EQ(SceneDeviceSPE::SharedOf(s.e)._greenLightCounter, 1) << "the counter wraps after 6";
    }
}

// Mode 0 goes 45 right per step, level on the first and last move and 35 down on the four between.
// Counter 1 sets the start outright, so round two repeats the points.
INSTANTIATE_TEST_SUITE_P(
    Modes, TracerPath,
    ::testing::Values(PathCase{"LevelThenSlopingDown",
                               0,
                               {{{-135, 80}, {-90, 80}, {-45, 45}, {0, 10}, {45, -25}, {90, -60}, {135, -60}}}},
                      PathCase{"DiagonalToTheLowerLeft",
                               1,
                               {{{125, 80}, {77, 52}, {29, 24}, {-19, -4}, {-67, -32}, {-115, -60}, {-163, -88}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemDotTest, AfterAModeChangeTheHeadStepsOnOnceThenJumpsToTheNewStart) {
    SceneDeviceSPE::SharedOf(s.e)._mode = 0;
    // Mode 0 leaves the head here after counter 6. The step at counter 0 adds mode 1's offset to
    // it: 90 - 48 = 42 and -60 - 28 = -88.
    dot._arrayGreenLights[0]->transform.SetAnchoredPosition({90, -60});
    SceneDeviceSPE::SharedOf(s.e)._mode = 1;
    SceneDeviceSPE::SharedOf(s.e)._greenLightCounter = 0;
    dot.GreenLightMovement();
    EXPECT_NEAR(At(0).x, 42, 1e-3f);
    EXPECT_NEAR(At(0).y, -88, 1e-3f);
    dot.GreenLightMovement();
    EXPECT_EQ(At(0), (Vec2{125, 80}));
}

TEST_F(ItemDotTest, StepsComeEveryDelayPlusFourTenthsWithABeepOfTheScanMode) {
    SceneDeviceSPE::SharedOf(s.e)._mode = 0;
    // Differs from the scan mode, so the beep's number shows which of the two it follows.
    SceneDeviceSPE::SharedOf(s.e)._wingsMode = 2;
    SceneDeviceSPE::SharedOf(s.e)._diodeDelayTime = 0.5f;
    dot.GreenLightMovement();
    EXPECT_EQ(test::SpeTestScene::Plays(s.TakeEvents(), "spe_beep_0"), 1);
    // One frame short of 0.5 + 0.4 s; the two frames after it pass the mark with one to spare for
    // rounding.
    s.t.Seconds(0.9 - 1.0 / 60);
    EXPECT_EQ(SceneDeviceSPE::SharedOf(s.e)._greenLightCounter, 1);
    s.t.Frames(2);
    EXPECT_EQ(SceneDeviceSPE::SharedOf(s.e)._greenLightCounter, 2) << "the next step 0.9 s later";
    EXPECT_EQ(test::SpeTestScene::Plays(s.TakeEvents(), "spe_beep_0"), 1);
}

TEST_F(ItemDotTest, AStepWithTheScannerOffHidesTheLightsAndSchedulesNothing) {
    dot.Show(true);
    SceneDeviceSPE::SharedOf(s.e).isOnStatic = false;
    // Counted after Show, so the comparison covers the step alone.
    const size_t before = s.e.NumberTweens().ActiveTweens();
    dot.GreenLightMovement();
    EXPECT_FALSE(dot.isOn);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(dot._arrayGreenLights[i]->ActiveSelf());
    EXPECT_EQ(s.e.NumberTweens().ActiveTweens(), before);
    EXPECT_TRUE(s.TakeEvents().empty()) << "no beep";
}

}  // namespace
}  // namespace ecto
