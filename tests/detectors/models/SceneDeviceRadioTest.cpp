// The radio scanner: the wheel's ring and its turning, clicks, snippets and noises, the start
// of the reading after a stop, the diodes' hysteresis and pace, and the two faults it mends
// (a noise outliving the switch-off, a second blink chain after a quick off and on).
#include <gtest/gtest.h>

#include <string>

#include "tests/detectors/models/RadioScene.h"
#include "tests/support/StateHash.h"

namespace ecto {
namespace {

using test::Plays;

int NoisePlays(const std::vector<nlohmann::json>& sounds, const char* action) {
    int n = 0;
    for (const auto& s : sounds)
        if (s["action"] == action && s["name"].get<std::string>().starts_with("noise_")) ++n;
    return n;
}

TEST(SceneDeviceRadioTest, WiredAndOffAfterTheHandOver) {
    test::RadioScene s;
    EXPECT_EQ(s.radio.deviceState, DeviceState::OFF);
    EXPECT_FALSE(s.radio.isOn);
    EXPECT_FALSE(s.Object("Button_Active").ActiveSelf());
    EXPECT_FLOAT_EQ(s.radio.SP_Panel->color.r, 178 / 255.0f);
    EXPECT_FLOAT_EQ(s.radio.SP_PanelCover->color.a, 0);
    EXPECT_EQ(s.radio.SC_AudioLib->arraySoundsLib.size(), 22u);
    EXPECT_NE(s.radio.SC_AudioLib->GetSound("noise_15"), nullptr);
    EXPECT_EQ(s.radio.SC_AudioLib->GetSound("noise_16"), nullptr);
    // Idle set: both yellows, lit and unlit, and neither direction diode.
    EXPECT_TRUE(s.Object("_spriteDiodeYellowPositive").ActiveSelf());
    EXPECT_TRUE(s.Object("_spriteDiodeYellowNegativeOff").ActiveSelf());
    EXPECT_FALSE(s.Object("_spriteDiodeGreen").ActiveSelf());
    EXPECT_FALSE(s.Object("_spriteDiodeRedOff").ActiveSelf());
}

struct RingCase {
    float radius;
    bool drags;
};

TEST(SceneDeviceRadioTest, OnlyTheRingStartsADrag) {
    for (const RingCase c : {RingCase{1.6f, false}, {1.7f, true}, {3.92f, true}, {4.0f, false}, {0.2f, false}}) {
        test::RadioScene s;
        s.Down(s.OnWheel(c.radius, 0));
        EXPECT_EQ(s.radio._touch, c.drags) << c.radius;
        EXPECT_EQ(s.radio._touchState, 1) << c.radius;
        s.Move(s.OnWheel(c.radius, 10));
        EXPECT_NEAR(s.radio.TR_Wheel->transform.LocalRotation(), c.drags ? 10 : 0, 1e-3) << c.radius;
        s.Up(s.OnWheel(c.radius, 10));
        EXPECT_FALSE(s.radio._touch);
        EXPECT_EQ(s.radio._touchState, 0);
    }
}

// A finger on a touch screen turns the wheel as the mouse does; a second finger meanwhile does
// not take the wheel away from the first.
TEST(SceneDeviceRadioTest, TheFirstFingerTurnsAndASecondIsIgnored) {
    using Type = PointerInput::Type;
    test::RadioScene s;
    s.Pointer(Type::Down, s.OnWheel(3, 0), 1);
    s.Pointer(Type::Move, s.OnWheel(3, 10), 1);
    s.Pointer(Type::Down, s.OnWheel(3, 90), 2);
    s.Pointer(Type::Move, s.OnWheel(3, 20), 1);
    EXPECT_NEAR(s.radio.TR_Wheel->transform.LocalRotation(), 20, 1e-3);
    s.Pointer(Type::Up, s.OnWheel(3, 90), 2);
    EXPECT_TRUE(s.radio._touch);
    s.Pointer(Type::Up, s.OnWheel(3, 20), 1);
    EXPECT_FALSE(s.radio._touch);
}

TEST(SceneDeviceRadioTest, AJumpOf15DegreesOrMoreTurnsNothing) {
    test::RadioScene s;
    s.TurnFrom(0, 14.5f, 1);
    EXPECT_NEAR(s.radio.TR_Wheel->transform.LocalRotation(), 14.5f, 1e-3);
    s.Move(s.OnWheel(3, 14.5f + 15.5f));
    s.Move(s.OnWheel(3, 14.5f + 15.5f + 40));
    EXPECT_NEAR(s.radio.TR_Wheel->transform.LocalRotation(), 14.5f, 1e-3);
    EXPECT_NEAR(s.radio._radioSound, 14.5f, 1e-3);
    // The finger's last place still counts: a small move from there turns again.
    s.Move(s.OnWheel(3, 14.5f + 15.5f + 45));
    EXPECT_NEAR(s.radio.TR_Wheel->transform.LocalRotation(), 19.5f, 1e-3);
}

TEST(SceneDeviceRadioTest, ClicksEvery7DegreesInEveryState) {
    test::RadioScene s;
    s.TurnFrom(0, 4, 14);  // 56 degrees, off: clicks only
    const auto sounds = s.TakeEvents("sound");
    EXPECT_EQ(Plays(sounds, "wheel"), 7);  // at 8, 16, ... 56
    EXPECT_EQ(NoisePlays(sounds, "play"), 0);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Plays(sounds, "radio_" + std::to_string(i)), 0);
    // Off, the snippet and noise counters keep accumulating.
    EXPECT_NEAR(s.radio._radioSound, 56, 1e-3);
    EXPECT_NEAR(s.radio._paranormalSound, 56, 1e-3);
}

TEST(SceneDeviceRadioTest, FastTurningThenSlowTurningAndLifting) {
    test::RadioScene s;
    float at = s.TurnFrom(0, 8, 2);  // two clicks within one second: fast
    EXPECT_EQ(s.radio._differenceLimit, 185);
    EXPECT_FLOAT_EQ(s.radio._gravity, 0.12f);
    s.Seconds(1.1);  // the next click is in a later second: slow again
    s.Move(s.OnWheel(3, at += 8));
    EXPECT_EQ(s.radio._differenceLimit, 150);
    EXPECT_FLOAT_EQ(s.radio._gravity, 0.09f);
    s.Move(s.OnWheel(3, at += 8));
    EXPECT_EQ(s.radio._differenceLimit, 185);
    s.Up(s.OnWheel(3, at));
    EXPECT_EQ(s.radio._differenceLimit, 150);
    EXPECT_FLOAT_EQ(s.radio._gravity, 0.09f);
}

TEST(SceneDeviceRadioTest, ASnippetAfterEach100DegreesWhileOn) {
    test::RadioScene s;
    s.Seconds(1);
    s.Press("Trigget_Click_ButtonOnOff");
    s.TakeEvents();
    s.TurnFrom(0, 10, 23);  // 230 degrees: past 100 at 110, and again 110 later
    const auto sounds = s.TakeEvents("sound");
    int snippets = 0;
    for (int i = 1; i <= 4; ++i) snippets += Plays(sounds, "radio_" + std::to_string(i));
    EXPECT_EQ(snippets, 2);
}

struct NoiseCase {
    const char* name;
    float pointer;    // the pointer's local x while turning
    float threshold;  // degrees of turning a noise needs
};

TEST(SceneDeviceRadioTest, ANoiseNeeds500DegreesLowAnd150High) {
    for (const NoiseCase c : {NoiseCase{"lower half", 3.9f, 500}, {"upper half", 4.0f, 150}}) {
        test::RadioScene s;
        s.Seconds(1);  // the pointer's way home from Init is over
        s.Press("Trigget_Click_ButtonOnOff");
        s.radio.XArrow(c.pointer);
        s.TakeEvents();
        const int below = static_cast<int>(c.threshold / 10) - 1;  // 10 degrees a frame, to 1 short of it
        float at = s.TurnFrom(0, 10, below);
        s.Move(s.OnWheel(3, at += 9));
        EXPECT_EQ(NoisePlays(s.TakeEvents("sound"), "play"), 0) << c.name;
        s.Move(s.OnWheel(3, at += 2));
        const auto sounds = s.TakeEvents("sound");
        ASSERT_EQ(NoisePlays(sounds, "play"), 1) << c.name;
        EXPECT_TRUE(s.radio._paranormality);
        const std::string noise = "noise_" + std::to_string(s.radio._paranormalIndex);
        EXPECT_EQ(Plays(sounds, noise), 1);
        // It loops until the next click.
        s.Move(s.OnWheel(3, at += 4));
        EXPECT_EQ(NoisePlays(s.TakeEvents("sound"), "stop"), 0) << c.name;
        s.Move(s.OnWheel(3, at += 4));
        EXPECT_EQ(NoisePlays(s.TakeEvents("sound"), "stop"), 1) << c.name;
        EXPECT_FALSE(s.radio._paranormality);
    }
}

TEST(SceneDeviceRadioTest, SwitchingOffStopsAPlayingNoise) {
    test::RadioScene s;
    s.Seconds(1);
    s.Press("Trigget_Click_ButtonOnOff");
    const float at = s.TurnFrom(0, 10, 49);
    s.Move(s.OnWheel(3, at + 11));  // past 500 degrees
    ASSERT_TRUE(s.radio._paranormality);
    const std::string noise = "noise_" + std::to_string(s.radio._paranormalIndex);
    s.TakeEvents();
    s.Press("Trigget_Click_ButtonOnOff");
    const auto sounds = s.TakeEvents("sound");
    EXPECT_EQ(NoisePlays(sounds, "stop"), 1);
    for (const auto& e : sounds) {
        if (e["action"] == "stop" && e["name"].get<std::string>().starts_with("noise_")) {
            EXPECT_EQ(e["name"], noise);
        }
    }
    EXPECT_FALSE(s.radio._paranormality);
}

TEST(SceneDeviceRadioTest, TheReadingResumesWithin20SecondsAndStartsFreshAfter) {
    test::RadioScene s;
    // Within 20 s of the scene's start (its Init stamps a stop), the reading starts at 0.
    s.Press("Trigget_Click_ButtonOnOff");
    EXPECT_FLOAT_EQ(s.radio._percentage, 0);
    float lowest = 100, highest = 0;
    for (int i = 0; i < 60; ++i) {
        s.radio._percentage = 80;
        s.radio.TurnOff();
        s.ShiftWallClock(10);
        s.radio.TurnOn();
        lowest = std::min(lowest, s.radio._percentage);
        highest = std::max(highest, s.radio._percentage);
        EXPECT_FLOAT_EQ(s.radio._arrowPosition, s.radio._lineWidth * s.radio._percentage / 100);
    }
    EXPECT_GE(lowest, 72);
    EXPECT_LE(highest, 87.2f + 1e-4f);
    EXPECT_LT(lowest, highest);
    for (int i = 0; i < 60; ++i) {
        s.radio._percentage = 80;
        s.radio.TurnOff();
        s.ShiftWallClock(25);
        s.radio.TurnOn();
        EXPECT_GE(s.radio._percentage, 0);
        EXPECT_LE(s.radio._percentage, 50);
    }
}

// Resumed from a full-scale stop, the reading may start above 100 until the first live frame
// clamps it; the show's pointer stays on the scale all the while.
TEST(SceneDeviceRadioTest, AResumedReadingAbove100KeepsThePointerOnTheScale) {
    test::RadioScene s;
    float highest = 0;
    for (int i = 0; i < 40 && highest <= 100; ++i) {
        s.radio._percentage = 100;
        s.radio.TurnOff();
        s.radio.TurnOn();
        highest = s.radio._percentage;
    }
    ASSERT_GT(highest, 100);
    EXPECT_LE(highest, 109 + 1e-4f);
    EXPECT_FLOAT_EQ(s.radio._arrowPosition, s.radio._lineWidth);
    s.Seconds(2.9);
    ASSERT_EQ(s.radio.deviceState, DeviceState::STARTING);
    for (int f = 0; f < 42; ++f) {  // the pointer's way to its start ends at 3.5 s, after the first live frame
        s.Frames(1);
        ASSERT_LE(s.radio.XArrow(), s.radio._lineWidth + 1e-4f) << "frame " << f;
    }
    EXPECT_LE(s.radio._percentage, 100);
}

// Turns that cross 9 o'clock, where the finger's angle wraps from +180 to -180 degrees, turn the
// wheel as far as the finger went, in both directions (once the wrapped frame was dropped and
// the wheel fell behind the finger every turn).
TEST(SceneDeviceRadioTest, TheWheelFollowsTheFingerAcrossNineOClock) {
    const struct {
        float start, step;
        int frames;
    } turns[] = {{170, 4, 5}, {-170, -4, 5}, {178, 3, 3}, {0, 9, 200}, {0, -9, 200}, {150, 13, 60}};
    for (const auto& turn : turns) {
        test::RadioScene s;
        const float end = s.TurnFrom(turn.start, turn.step, turn.frames);
        s.Up(s.OnWheel(3, end));
        EXPECT_NEAR(s.radio.TR_Wheel->transform.LocalRotation(), end - turn.start, 0.05f)
            << "from " << turn.start << " by " << turn.step << " x " << turn.frames;
    }
}

TEST(SceneDeviceRadioTest, TheStartUpShowThenLive) {
    test::RadioScene s;
    s.Press("Trigget_Click_ButtonOnOff");
    EXPECT_EQ(s.radio.deviceState, DeviceState::STARTING);
    EXPECT_TRUE(s.Object("Button_Active").ActiveSelf());
    auto sounds = s.TakeEvents("sound");
    EXPECT_EQ(Plays(sounds, "background_radio"), 1);
    s.Seconds(2.9);
    EXPECT_EQ(s.radio.deviceState, DeviceState::STARTING);
    EXPECT_EQ(Plays(s.TakeEvents("sound"), "emf_bip1_sound"), 6);  // two per blink, three blinks
    s.Seconds(0.2);
    EXPECT_EQ(s.radio.deviceState, DeviceState::ON);
    s.Seconds(0.5);
    EXPECT_FLOAT_EQ(s.radio.SP_Panel->color.r, 1);
    EXPECT_FLOAT_EQ(s.radio.SP_PanelCover->color.a, 1);
}

TEST(SceneDeviceRadioTest, TheDirectionDiodeHasHysteresis) {
    test::RadioScene s;
    s.SwitchOnLive();
    const char* direction = s.radio._aura > 0 ? "_spriteDiodeGreen" : "_spriteDiodeRed";
    const char* replaced = s.radio._aura > 0 ? "_spriteDiodeYellowPositive" : "_spriteDiodeYellowNegative";
    auto holdAt = [&s](float reading) {
        s.radio._percentage = reading;
        s.radio._arrowRotation = 0;
        s.Frames(1);
    };
    holdAt(44);  // below half: idle
    EXPECT_FALSE(s.radio._active);
    holdAt(56);  // past half (3.965): the direction diode takes over
    EXPECT_TRUE(s.radio._active);
    EXPECT_TRUE(s.Object(direction).ActiveSelf());
    EXPECT_TRUE(s.Object(std::string(direction) + "Off").ActiveSelf());
    EXPECT_FALSE(s.Object(replaced).ActiveSelf());
    holdAt(45);  // between 3.347 and 3.965: it stays
    EXPECT_TRUE(s.radio._active);
    holdAt(38);  // below 3.347: idle again
    EXPECT_FALSE(s.radio._active);
    EXPECT_FALSE(s.Object(direction).ActiveSelf());
    EXPECT_TRUE(s.Object(replaced).ActiveSelf());
}

TEST(SceneDeviceRadioTest, BlinksComeFasterAsTheReadingRises) {
    struct Case {
        float reading, lowest, highest;
    };
    for (const Case c : {Case{95, 0.2f, 0.2f}, {5, 0.9f, 1.0f}, {60, 0.45f, 0.62f}}) {
        test::RadioScene s;
        s.SwitchOnLive();
        s.radio._percentage = c.reading;
        s.radio._arrowRotation = 0;
        s.Frames(1);
        EXPECT_GE(s.radio._beepDelay, c.lowest - 1e-4f) << c.reading;
        EXPECT_LE(s.radio._beepDelay, c.highest + 1e-4f) << c.reading;
    }
}

TEST(SceneDeviceRadioTest, AQuickOffAndOnLeavesOneBlinkChain) {
    test::RadioScene s;
    s.SwitchOnLive();
    s.Seconds(0.3);  // inside a blink cycle
    s.Press("Trigget_Click_ButtonOnOff");
    s.Press("Trigget_Click_ButtonOnOff");
    ASSERT_EQ(s.radio.deviceState, DeviceState::STARTING);
    s.TakeEvents();
    // The show alone beeps: an old chain running on would add its own beeps.
    s.Seconds(2.9);
    EXPECT_EQ(Plays(s.TakeEvents("sound"), "emf_bip1_sound"), 6);
}

TEST(SceneDeviceRadioTest, TheButtonsSwitchOffBeforeTheirRequests) {
    struct Case {
        const char* handler;
        const char* request;
    };
    for (const Case c : {Case{"Trigget_Click_ButtonSugest", "Rate"},
                         {"Trigget_Click_ButtonShare", "Share"},
                         {"Trigget_Click_ButtonGoToShop", "GoToShop"}}) {
        test::RadioScene s;
        std::string got;
        bool wasOn = true;
        s.radio.callBackSkin.Subscribe(&got, [&](const std::string& r) {
            got = r;
            wasOn = s.radio.isOn;
        });
        s.SwitchOnLive();
        s.Press(c.handler);
        EXPECT_EQ(got, c.request);
        EXPECT_FALSE(wasOn);
        EXPECT_EQ(s.radio.deviceState, DeviceState::OFF);
    }
}

TEST(SceneDeviceRadioTest, SwitchingOffAsksForTheInterstitialAndGreysThePanel) {
    test::RadioScene s;
    s.SwitchOnLive();
    s.TakeEvents();
    s.Press("Trigget_Click_ButtonOnOff");
    const auto ads = s.TakeEvents("ads");
    ASSERT_FALSE(ads.empty());
    EXPECT_EQ(ads[0]["placement"], "StaticInterstitial");
    s.Seconds(0.6);
    EXPECT_FLOAT_EQ(s.radio.SP_PanelCover->color.a, 0);
    EXPECT_NEAR(s.radio.XArrow(), 0, 1e-4);
    EXPECT_FALSE(s.Object("Button_Active").ActiveSelf());
}

// A seeded run of switching on, turning the wheel and letting the reading walk: a change to the
// dynamics, the order of the draws or the frame order shows as a new fingerprint.
TEST(SceneDeviceRadioTest, ASeededRunIsRepeatable) {
    test::RadioScene s;
    test::StateHash h;
    s.ShiftWallClock(30);
    s.SwitchOnLive();
    float at = s.TurnFrom(0, 9, 1);
    for (int i = 0; i < 240; ++i) {
        s.Move(s.OnWheel(3, at += 9));
        h.Mix(s.radio._percentage, 1e3f);
        h.Mix(s.radio.TR_Wheel->transform.LocalRotation(), 1e2f);
    }
    s.Up(s.OnWheel(3, at));
    for (int i = 0; i < 600; ++i) {
        s.Frames(1);
        h.Mix(s.radio.XArrow(), 1e4f);
        h.Mix(s.radio._beepDelay, 1e4f);
    }
    h.Mix(static_cast<int64_t>(s.TakeEvents("sound").size()));
    EXPECT_EQ(h.Value(), 0x5e65074a5f68da13ull) << h;  // every turn across 9 o'clock counts
}

}  // namespace
}  // namespace ecto
