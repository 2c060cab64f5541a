// The two classic EMF meters: SceneDeviceMain, and SceneDeviceMainNew, which shares everything
// with it but the per-frame update.
#include "detectors/core/SceneDeviceMain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "detectors/core/SceneDeviceMainNew.h"
#include "tests/detectors/EmfTestScene.h"

namespace ecto {
namespace {

using test::EmfTestScene;

// The tests in this fixture run once for each model name listed at the INSTANTIATE line. The
// shared controller type serves for both models. The references are taken out of s in declaration
// order, so s comes first and m comes before the arrow and the aura that are reached through it.
class ClassicTest : public ::testing::TestWithParam<std::string> {
protected:
    EmfTestScene s{GetParam()};
    SceneDeviceMain& m = s.Controller<SceneDeviceMain>();
    ItemArrow& arrow = *m.Item_Arrow;
    DeviceAuraMain& aura = *m.Item_DeviceAura;

    void GoLive() {
        s.Press("Trigget_Click_ButtonOnOff");
        // Waits for the state itself and not for a fixed time. The 300 frames are about 5 s, more
        // than twice the 2.3 s start-up, so a meter that never gets there fails the test instead
        // of hanging it.
        for (int i = 0; i < 300 && m.deviceState != DeviceState::ON; ++i) s.t.Frames(1);
        ASSERT_EQ(m.deviceState, DeviceState::ON);
    }
    // Puts the main needle at a reading of `line` (0 at rest, 1 at full scale).
    void HoldAt(float line) { arrow.SetAngle(arrow.angleMin + line * (arrow.angleMax - arrow.angleMin)); }
    int LitLeds() const {
        int n = 0;
        // Counts the logical state, which changes at once, so no fade has to finish first.
        for (auto& d : m.Item_Diods->arrayDiods) n += d->isOn;
        return n;
    }
    float AuraNeedle() const {
        float r = aura.TR_Arrow->transform.Rotation();
        return r > 180 ? r - 360 : r;
    }
};

TEST_P(ClassicTest, HandedTheCameraItIsOffAndAtRest) {
    EXPECT_EQ(m.deviceState, DeviceState::OFF);
    EXPECT_FALSE(m.isOn);
    EXPECT_FLOAT_EQ(arrow.angle, arrow.angleMin);
    EXPECT_FLOAT_EQ(arrow.angleLine, 0);
    EXPECT_FALSE(aura.isOn);
    EXPECT_FLOAT_EQ(m.Button_OnOff->Image_Passive->Alpha(), 1);
    EXPECT_EQ(LitLeds(), 0);
}

TEST_P(ClassicTest, PowerTwiceWithinTheStartUpNeverReachesOn) {
    s.Press("Trigget_Click_ButtonOnOff");
    EXPECT_EQ(m.deviceState, DeviceState::STARTING);
    auto events = s.TakeEvents();
    EXPECT_EQ(EmfTestScene::IndexOf(events, {"\"type\":\"ads\""}), -1);
    EXPECT_EQ(EmfTestScene::Plays(events, "emf_on_sound"), 1);
    // The start-up takes 2.3 s, so at 1.5 s the second press still finds the meter in STARTING.
    s.t.Seconds(1.5);
    s.Press("Trigget_Click_ButtonOnOff");
    events = s.TakeEvents();
    const int ad = EmfTestScene::IndexOf(events, {"\"placement\":\"StaticInterstitial\""});
    ASSERT_GE(ad, 0);
    EXPECT_GT(EmfTestScene::IndexOf(events, {"\"action\":\"play\"", "emf_off_sound"}), ad);
    // 240 frames are 4 s, well past the moment when the cancelled start-up would have switched the
    // meter on.
    for (int i = 0; i < 240; ++i) {
        s.t.Frames(1);
        ASSERT_EQ(m.deviceState, DeviceState::OFF);
    }
    EXPECT_EQ(m._routineTurnOn.index, 0u);
}

TEST_P(ClassicTest, TheNeedleRestsWhileStartingAndMovesOnceOn) {
    s.Press("Trigget_Click_ButtonOnOff");
    const double start = s.t.Now();
    while (m.deviceState == DeviceState::STARTING) {
        s.t.Frames(1);
        // Asked again after the frame, because the frame that ends the start-up may already move
        // the needle.
        if (m.deviceState == DeviceState::STARTING) {
            ASSERT_FLOAT_EQ(arrow.angle, arrow.angleMin);
        }
    }
    EXPECT_NEAR(s.t.Now() - start, 2.3, 1.5 / 60);
    EXPECT_EQ(EmfTestScene::Plays(s.TakeEvents(), "emf_bip1_sound"), 0);
    // The needle's scale falls from angleMin, so leaving rest shows as a smaller angle. The lowest
    // of ten frames is taken, since noise can carry the needle back to rest in a given frame.
    float lowest = arrow.angle;
    for (int i = 0; i < 10; ++i) {
        s.t.Frames(1);
        lowest = std::min(lowest, arrow.angle);
    }
    EXPECT_LT(lowest, arrow.angleMin);
}

TEST_P(ClassicTest, TheGainIgnoresMotionDuringTheWarmUp) {
    s.e.GetInput().SetAcceleration({0, 0, -1});  // held still
    s.Press("Trigget_Click_ButtonOnOff");
    const double start = s.t.Now();
    // Stops just short of 2.3 + 4 = 6.3 s. Until then the gain must stay at 0.5 although the
    // device is held still; the 0.4 s that follow pass that point.
    while (s.t.Now() < start + 6.25) {  // the 2.3 s start-up, then 4 s of warm-up
        s.t.Frames(1);
        ASSERT_FLOAT_EQ(m._accelerationMultiplier, 0.5f) << "at " << s.t.Now() - start;
    }
    s.t.Seconds(0.4);
    // The two models differ in their gains, both for a still device and for a moving one.
    const float still = GetParam() == "SceneDeviceMain" ? 0.17f : 0.2f;
    EXPECT_FLOAT_EQ(m._accelerationMultiplier, still);
    for (int i = 0; i < 16; ++i) {
        s.e.GetInput().SetAcceleration({0, 0, i % 2 ? -1.0f : -0.95f});  // 0.05 a frame: moving for both
        s.t.Frames(1);
    }
    EXPECT_FLOAT_EQ(m._accelerationMultiplier, GetParam() == "SceneDeviceMain" ? 0.55f : 0.5f);
}

TEST_P(ClassicTest, LitLedsFollowTheReading) {
    struct Case {
        float line;
        int lit;
        float beepDelay;
    };
    // The beep interval depends on the number of lit LEDs: 0.8 s for none or one, 0.6 s for two or
    // three, 0.4 s for four and 0.2 s for five.
    for (Case c : {Case{0, 0, 0.8f}, Case{0.1f, 0, 0.8f}, Case{0.2f, 1, 0.8f}, Case{0.4f, 2, 0.6f},
                   Case{0.55f, 3, 0.6f}, Case{0.7f, 4, 0.4f}, Case{0.9f, 5, 0.2f}, Case{1, 5, 0.2f}}) {
        HoldAt(c.line);
        m.UpdateDiodsOn();
        EXPECT_EQ(LitLeds(), c.lit) << c.line;
        EXPECT_FLOAT_EQ(m._beepDelay, c.beepDelay) << c.line;
    }
}

TEST_P(ClassicTest, FiveLitLedsBeepEveryFifthOfASecond) {
    GoLive();
    s.t.Seconds(0.3);
    s.TakeEvents();
    // 60 frames are one second, which holds 1 / 0.2 = 5 beeps, give or take one for where the
    // timer stood at the start.
    for (int i = 0; i < 60; ++i) {
        HoldAt(1);
        s.t.Frames(1);
    }
    EXPECT_NEAR(EmfTestScene::Plays(s.TakeEvents(), "emf_bip1_sound"), 5, 1);
}

TEST_P(ClassicTest, TheImpulseIsClampedBeforeUse) {
    GoLive();
    m._differenceLimit = 0;  // no kicks
    // The clamp comes before use and gravity after it, so the stored impulse can end below the
    // lower limit: -1.2 becomes -0.9, then -0.985.
    for (auto [in, clamped] : {std::pair{1.7f, 1.5f}, std::pair{-1.2f, -0.9f}, std::pair{-0.9f, -0.9f}}) {
        HoldAt(0);  // level 0: gravity 0.085
        m._arrowRotation = in;
        s.t.Frames(1);
        EXPECT_NEAR(m._arrowRotation, clamped - 0.085f, 1e-5) << in;
    }
}

TEST_P(ClassicTest, RateShareAndSelectorSwitchOffBeforeRaisingTheirAction) {
    std::vector<std::string> raised;
    m.callBackSkin.Subscribe(&raised, [&](std::string action) {
        // Checked inside the callback, because looking after the press could not tell whether the
        // meter went off before the action was raised or after it.
        EXPECT_EQ(m.deviceState, DeviceState::OFF) << action;
        raised.push_back(action);
    });
    GoLive();
    s.TakeEvents();
    // The first press switches a live meter off; the other two find it already off and still play
    // the off sound.
    for (const char* handler :
         {"Trigget_Click_ButtonSugest", "Trigget_Click_ButtonShare", "Trigget_Click_ButtonGoToShop"}) {
        s.Press(handler);
        EXPECT_EQ(EmfTestScene::Plays(s.TakeEvents(), "emf_off_sound"), 1) << handler << ": even when already off";
    }
    EXPECT_EQ(raised, (std::vector<std::string>{"Rate", "Share", "GoToShop"}));
    EXPECT_EQ(s.e.Prefs().GetInt("Notified", 0), 1);
}

TEST_P(ClassicTest, TheAuraButtonWorksInAnyStateAndPowerOffSwitchesTheAuraOff) {
    s.Press("Trigger_Click_ButtonAuraOnOff");
    s.t.Frames(1);
    EXPECT_TRUE(aura.isOn);
    EXPECT_TRUE(aura.Image_On->ActiveSelf());
    EXPECT_TRUE(s.Object("AuraButtonGlow").ActiveSelf()) << "the button's glow follows the display";
    GoLive();
    s.Press("Trigget_Click_ButtonOnOff");
    s.t.Frames(1);
    EXPECT_FALSE(aura.isOn);
    EXPECT_FALSE(s.Object("AuraButtonGlow").ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Models, ClassicTest, ::testing::Values("SceneDeviceMain", "SceneDeviceMainNew"));

// The order of the rows is part of the test. Level 2 sets the multiplier 0.0035 and level 0 after
// it keeps that value; level 3 sets 0.003 and level 1 keeps it. Indexes outside the table, 6 and
// -1, get the same values as level 5.
TEST(ClassicLevelTableTest, EachLevelSetsItsTuning) {
    EmfTestScene s{"SceneDeviceMain"};
    SceneDeviceMain& m = s.Controller<SceneDeviceMain>();
    struct Row {
        int index;
        float gravity, multiplier, beepDelay;
    };
    for (Row r : {Row{2, 0.07f, 0.0035f, 0.6f}, Row{0, 0.085f, 0.0035f, 0.8f}, Row{3, 0.075f, 0.003f, 0.6f},
                  Row{1, 0.085f, 0.003f, 0.8f}, Row{4, 0.075f, 0.0025f, 0.4f}, Row{5, 0.09f, 0.002f, 0.2f},
                  Row{6, 0.09f, 0.002f, 0.2f}, Row{-1, 0.09f, 0.002f, 0.2f}}) {
        m.SetArrowParams(r.index);
        EXPECT_FLOAT_EQ(m._gravity, r.gravity) << r.index;
        EXPECT_FLOAT_EQ(m._multiplier, r.multiplier) << r.index << ": levels 0 and 1 keep the last gain";
        EXPECT_FLOAT_EQ(m._beepDelay, r.beepDelay) << r.index;
    }
}

// One classic model switched on and past its start-up, with its aura needle on or off.
struct LiveClassic {
    // The tests unpack this struct with a structured binding, which goes by position, so the order
    // of these four fields must match the names used there.
    EmfTestScene s;
    SceneDeviceMain& m = s.Controller<SceneDeviceMain>();
    DeviceAuraMain& aura = *m.Item_DeviceAura;
    ItemArrow& arrow = *m.Item_Arrow;

    LiveClassic(const std::string& model, bool auraOn) : s{model} {
        if (auraOn) s.Press("Trigger_Click_ButtonAuraOnOff");
        s.Press("Trigget_Click_ButtonOnOff");
        // A little more than the 2.3 s start-up.
        s.t.Seconds(2.4);
        EXPECT_EQ(m.deviceState, DeviceState::ON);
    }
};

// The aura needle of SceneDeviceMain trembles below 0.3 of the scale, follows above it, and
// never goes more than 2 degrees to the side opposite its direction.
TEST(ClassicAuraTest, SceneDeviceMainFollowsPastThreeTenthsAndClampsTheOppositeSide) {
    LiveClassic live{"SceneDeviceMain", true};
    auto& [s, m, aura, arrow] = live;
    m._differenceLimit = 0;
    for (float side : {1.0f, -1.0f}) {
        aura.aura = side;
        for (float line : {0.1f, 0.25f, 0.4f, 0.45f, 0.8f, 1.0f}) {
            for (int i = 0; i < 10; ++i) {
                arrow.SetAngle(arrow.angleMin + line * (arrow.angleMax - arrow.angleMin));
                s.t.Frames(1);
                const float a = aura.angle;
                // Uses the line as the frame left it, because the update moves the needle after
                // SetAngle and a value set near 0.3 could end on the other side of the limit.
                if (arrow.angleLine <= 0.3f) {
                    ASSERT_LE(std::abs(a), 1.5f) << "line " << line;
                } else {
                    const float follow = arrow.angle * 2.5f * side;
                    // On side 1, an angle of 9 gives 22.5, which is held at 2, while an angle of
                    // -45 gives -112.5 and passes. On side -1 the signs turn round, hence max with
                    // -2.
                    const float expected = side > 0 ? std::min(follow, 2.0f) : std::max(follow, -2.0f);
                    ASSERT_NEAR(a, expected, 1.5f) << "line " << line << " side " << side;
                    ASSERT_LE(a * side, 2.0f) << "at most 2 degrees to the opposite side";
                }
                float shown = aura.TR_Arrow->transform.Rotation();
                ASSERT_NEAR(shown > 180 ? shown - 360 : shown, a, 1e-3);
            }
        }
    }
}

TEST(ClassicAuraTest, SceneDeviceMainNewTremblesWhenOffAndFollowsUnclampedWhenOn) {
    LiveClassic live{"SceneDeviceMainNew", false};
    auto& [s, m, aura, arrow] = live;
    float biggest = 0;
    for (int i = 0; i < 60; ++i) {
        s.t.Frames(1);
        ASSERT_LE(std::abs(aura.angle), 1.5f);
        biggest = std::max(biggest, std::abs(aura.angle));
    }
    // Without this, a needle that stood still at 0 would pass the limit in the loop as well.
    EXPECT_GT(biggest, 0.1f) << "it trembles";
    s.Press("Trigger_Click_ButtonAuraOnOff");
    // At rest it stands at its centre; with the reading it swings to its side, unclamped (at 0.4
    // of the scale SceneDeviceMain would clamp to 2 degrees), 112.5 degrees at full scale.
    for (float side : {1.0f, -1.0f}) {
        aura.aura = side;
        for (float line : {0.0f, 0.4f, 1.0f}) {
            for (int i = 0; i < 10; ++i) {
                arrow.SetAngle(arrow.angleMin + line * (arrow.angleMax - arrow.angleMin));
                s.t.Frames(1);
                // At 0.4 of the scale on side 1 the centre is -0.4 * 112.5 = -45 degrees, and the
                // 1.5 allows for the tremble.
                ASSERT_NEAR(aura.angle, -arrow.angleLine * 112.5f * side, 1.5f) << "line " << line << " side " << side;
            }
        }
    }
}

// A long seeded session with the aura on (the one where the needle used to stand 112 degrees
// aside at rest and jump across its face on a flip): from one frame to the next the aura
// needle moves no more than the main needle's step magnified, plus its tremble.
TEST(ClassicAuraTest, SceneDeviceMainNewNeverJumpsAcrossItsFace) {
    LiveClassic live{"SceneDeviceMainNew", true};
    auto& [s, m, aura, arrow] = live;
    float lastAura = aura.angle, lastLine = arrow.angleLine;
    // 12000 frames are 200 s, enough for ten rounds of still and moved stretches.
    for (int frame = 0; frame < 12000; ++frame) {
        const bool shaking = (frame / 600) % 2 == 1;  // ten seconds still, ten moved
        s.e.GetInput().SetAcceleration({0, 0, shaking && (frame / 10) % 2 ? -0.6f : -1.0f});
        s.t.Frames(1);
        const float step = std::abs(arrow.angleLine - lastLine) * 112.5f;
        // The tremble is at most 1.5 either way, so between two frames it can differ by 3; the
        // last 0.01 is for rounding. The main needle's own step is magnified by 112.5 to match.
        ASSERT_LE(std::abs(aura.angle - lastAura), step + 3.01f) << "frame " << frame;
        if (arrow.angleLine == 0) {
            ASSERT_LE(std::abs(aura.angle), 1.5f) << "at rest, frame " << frame;
        }
        lastAura = aura.angle;
        lastLine = arrow.angleLine;
    }
}

}  // namespace
}  // namespace ecto
