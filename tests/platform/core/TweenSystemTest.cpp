/*
 * Drives tweens and sequences through whole engine frames and checks values, callback times and
 * clean-up. A tween is started on a target with options for easing, loops and callbacks; a
 * sequence is filled step by step and plays the steps in order. Handles are used to ask whether
 * something still runs or to kill it. The engine has two tween systems, Tweens and NumberTweens,
 * which differ in default easing and are addressed separately.
 */
#include "platform/core/TweenSystem.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "platform/core/Graphic.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

// The references are initialised in the order they are declared, each from one above it, so the
// order of these members must stay.
class TweenTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    TweenSystem& tweens = e.Tweens();
    SceneObject& obj = e.CreateObject("Sprite");
    Graphic& g = obj.Add<Graphic>();
    void SetUp() override { t.Frames(1); }  // frame 1 has no time before it
};

TEST_F(TweenTest, KillStopsWithoutCompletion) {
    int completed = 0;
    TweenHandle h = tweens.Start(Fade(g, 0, 1), {.onComplete = [&] { ++completed; }});
    t.Frames(10);
    float mid = g.Alpha();
    tweens.Kill(h);
    t.Seconds(2);
    EXPECT_EQ(completed, 0);
    // Killing leaves the target at the value it had reached; it neither jumps to the end nor goes
    // back.
    EXPECT_FLOAT_EQ(g.Alpha(), mid);
    EXPECT_FALSE(tweens.IsActive(h));

    // Killing by target also spares completions, and leaves other targets alone.
    Graphic& other = e.CreateObject("Other").Add<Graphic>();
    tweens.Start(Fade(g, 0, 1), {.onComplete = [&] { ++completed; }});
    // Adds 10 instead of 1, so the final 10 proves that this fade completed and that neither
    // killed one did.
    tweens.Start(Fade(other, 0, 0.5f), {.onComplete = [&] { completed += 10; }});
    tweens.KillTarget(g);
    t.Seconds(1);
    EXPECT_EQ(completed, 10);
}

TEST_F(TweenTest, LandsOnTheFrameThatReachesItsEnd) {
    double startedAt = t.Now(), completedAt = -1;
    tweens.Start(Fade(g, 0, 0.15f), WithEase(Ease::Linear, {.onComplete = [&] { completedAt = t.Now(); }}));
    t.Seconds(0.5);
    // 0.15 s is nine frames of 1/60 s. The tolerance is far below a frame, so finishing on the
    // tenth would fail.
    EXPECT_NEAR(completedAt - startedAt, 0.15, 1e-6);
    EXPECT_FLOAT_EQ(g.Alpha(), 0);
}

TEST_F(TweenTest, DefaultEasingDiffersPerFacility) {
    // Halfway through, out-quadratic stands at 0.75 and out-exponential near 0.97.
    float quad = -1, expo = -1;
    // The object is just what the tween is tied to; the number itself goes to onUpdate.
    // Out-quadratic gives 1 - 0.5^2 = 0.75 at half time, and out-exponential gives 1 - 2^-5, about
    // 0.969.
    tweens.Start(Number(obj, 0, 1, 1), {.onUpdate = [&](float v) { quad = v; }});
    e.NumberTweens().Start(Number(obj, 0, 1, 1), {.onUpdate = [&](float v) { expo = v; }});
    t.Seconds(0.5);
    EXPECT_NEAR(quad, 0.75f, 1e-3);
    EXPECT_NEAR(expo, 1 - std::pow(2.0f, -5.0f), 1e-3);
}

// The loop count is the number of passes in all, and -1 repeats without end. At 1.25 s a
// restarting tween is a quarter into its second pass, at 0.25, while a yoyo is on its way back, at
// 0.75. After its last pass a tween holds its final value: 1 for three restarts, 0 for two yoyo
// passes.
struct LoopCase {
    LoopType type;
    int loops;
    double at;  // seconds after start, for a 1 s linear tween from 0 to 1
    float value;
};
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << (c.type == LoopType::Yoyo ? "yoyo" : "restart") << " x" << c.loops << " at " << c.at << " s";
}

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValueAtTime) {
    const LoopCase& c = GetParam();
    float value = -1;
    tweens.Start(
        Number(obj, 0, 1, 1),
        WithEase(Ease::Linear, {.loops = c.loops, .loopType = c.type, .onUpdate = [&](float v) { value = v; }}));
    t.Seconds(c.at);
    // The tolerance is a little more than the 1/60 that a linear one-second tween moves in a
    // frame.
    EXPECT_NEAR(value, c.value, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(LoopCase{LoopType::Restart, 3, 0.5, 0.5f}, LoopCase{LoopType::Restart, 3, 1.25, 0.25f},
                      LoopCase{LoopType::Restart, 3, 2.75, 0.75f}, LoopCase{LoopType::Restart, 3, 5.0, 1.0f},
                      LoopCase{LoopType::Yoyo, 2, 0.5, 0.5f}, LoopCase{LoopType::Yoyo, 2, 1.25, 0.75f},
                      LoopCase{LoopType::Yoyo, 2, 5.0, 0.0f}, LoopCase{LoopType::Yoyo, -1, 3.25, 0.75f},
                      LoopCase{LoopType::Yoyo, -1, 100.5, 0.5f}));

TEST_F(TweenTest, LoopCallbackEveryPeriodUntilKilled) {
    std::vector<double> ends;
    double start = t.Now();
    TweenHandle h{};
    h = e.NumberTweens().Start(Number(obj, 0, 1, 0.65f), {.loops = -1, .onLoop = [&] {
                                                              ends.push_back(t.Now() - start);
                                                              // Kills the looping tween from inside its own
                                                              // callback. Over 5 s it would otherwise loop seven
                                                              // times, so exactly three ends show that the kill
                                                              // holds.
                                                              if (ends.size() == 3) e.NumberTweens().KillAllOn(obj);
                                                          }});
    t.Seconds(5);
    ASSERT_EQ(ends.size(), 3u);
    // Each end lands on the first frame at or past its time.
    for (int i = 0; i < 3; ++i) {
        // The small allowance absorbs rounding: 0.65 s is 39 whole frames, so an end falls right
        // on a frame and its summed time may come out a hair short.
        EXPECT_GE(ends[i] + 1e-6, 0.65 * (i + 1));
        EXPECT_LT(ends[i], 0.65 * (i + 1) + 1.0 / 60);
    }
    EXPECT_FALSE(e.NumberTweens().IsActive(h));
}

TEST_F(TweenTest, SequenceHitsEachStepWithinAFrame) {
    // wait 0.5, fade to 1 over 0.3, wait 0.2, callback: the callback is due at 1.0 s.
    g.SetAlpha(0);
    double start = t.Now(), calledAt = -1, fadeDoneAt = -1;
    SequenceHandle s = tweens.NewSequence(g);
    tweens.AppendInterval(s, 0.5f);
    tweens.Append(s, Fade(g, 1, 0.3f), {.onComplete = [&] { fadeDoneAt = t.Now() - start; }});
    tweens.AppendInterval(s, 0.2f);
    tweens.AppendCallback(s, g, [&] { calledAt = t.Now() - start; });
    // The length is known before playing: 0.5 + 0.3 + 0.2, with the callback adding nothing.
    EXPECT_FLOAT_EQ(tweens.Duration(s), 1.0f);
    t.Seconds(0.45);
    EXPECT_FLOAT_EQ(g.Alpha(), 0);  // nothing moves during the wait
    t.Seconds(1.0);
    EXPECT_NEAR(fadeDoneAt, 0.8, 1.0 / 60);
    EXPECT_NEAR(calledAt, 1.0, 1.0 / 60);
    EXPECT_FALSE(tweens.IsActive(s));
}

TEST_F(TweenTest, SequenceStepReadsItsStartValueWhenReached) {
    // A blink: fade up, hold, fade down. The fade down must start from the faded-up value.
    g.SetAlpha(0);
    SequenceHandle s = tweens.NewSequence(g);
    tweens.Append(s, Fade(g, 1, 0.15f));
    tweens.AppendInterval(s, 0.1f);
    tweens.Append(s, Fade(g, 0, 0.15f));
    // At 0.2 s the fade up ended 0.05 s ago and the hold lasts until 0.25 s, so the alpha is
    // exactly 1.
    t.Seconds(0.2);
    EXPECT_FLOAT_EQ(g.Alpha(), 1);
    // Now 0.05 s into the fade down, a third of its length, where the default out-quadratic easing
    // leaves about 0.44. Had the start value been read when the step was appended, it would be
    // fading from 0 to 0.
    t.Seconds(0.1);
    EXPECT_GT(g.Alpha(), 0.2f);
    EXPECT_LT(g.Alpha(), 1);
    t.Seconds(0.2);
    EXPECT_FLOAT_EQ(g.Alpha(), 0);
}

TEST_F(TweenTest, ShortestRotationCrossesZero) {
    obj.transform.SetRotation(350);
    std::vector<float> seen;
    tweens.Start(Rotate(obj, 10, 1),
                 WithEase(Ease::Linear, {.onUpdate = [&](float) { seen.push_back(obj.transform.Rotation()); }}));
    t.Seconds(1.1);
    ASSERT_FALSE(seen.empty());
    // The short way is 20 degrees through zero, so the angles seen must lie in 350 to 360 or 0 to
    // 10.
    for (float r : seen) EXPECT_TRUE(r >= 350 - 1e-3 || r <= 10 + 1e-3) << r;
    EXPECT_NEAR(obj.transform.Rotation(), 10, 1e-3);

    // The plain way goes the long way round.
    obj.transform.SetRotation(350);
    float mid = -1;
    tweens.Start(Rotate(obj, 10, 1, RotateMode::Plain), WithEase(Ease::Linear, {.onUpdate = [&](float p) {
                                                                     // Keeps the first angle at or past half time, with
                                                                     // -1 standing for not yet taken. From 350 down to 10
                                                                     // the middle is 180, and a frame covers under 6
                                                                     // degrees, so sampling one frame late would miss the
                                                                     // tolerance of 2.
                                                                     if (p >= 0.5f && mid < 0)
                                                                         mid = obj.transform.Rotation();
                                                                 }}));
    t.Seconds(1.1);
    EXPECT_NEAR(mid, 180, 2);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    int calls = 0;
    SceneObject& doomed = e.CreateObject("Doomed");
    Graphic& dg = doomed.Add<Graphic>();
    tweens.Start(Fade(dg, 0, 1), {.onComplete = [&] { ++calls; }});
    SequenceHandle s = tweens.NewSequence(doomed);
    tweens.AppendInterval(s, 0.5f);
    tweens.AppendCallback(s, doomed, [&] { ++calls; });
    // Five frames are well short of both the one-second fade and the half-second wait, so nothing
    // has been called when the object goes.
    t.Frames(5);
    e.Destroy(doomed);
    t.Seconds(2);
    EXPECT_EQ(calls, 0);
    // The tween and the sequence must be removed, not just silenced, or they would go on being
    // counted.
    EXPECT_EQ(tweens.ActiveTweens(), 0u);
    EXPECT_EQ(tweens.ActiveSequences(), 0u);
}

// A chain anchored on one object that calls into another: once the one it calls into is gone,
// its callbacks are skipped and its tweens stop, while the anchor's own steps carry on.
TEST_F(TweenTest, CallbacksAndTweensOfAGoneOwnerAreSkipped) {
    SceneObject& owner = e.CreateObject("Owner");
    Graphic& ownerGraphic = owner.Add<Graphic>();
    int ownerCalls = 0, anchorCalls = 0, completions = 0;
    g.SetAlpha(0);
    SequenceHandle s = tweens.NewSequence(g);
    tweens.AppendInterval(s, 0.2f);
    // A callback names its own owner apart from the sequence's anchor, and that owner decides
    // whether it is still called.
    tweens.AppendCallback(s, ownerGraphic, [&] { ++ownerCalls; });
    tweens.AppendCallback(s, g, [&] { ++anchorCalls; });
    tweens.Append(s, Fade(g, 1, 0.2f));
    tweens.OnComplete(s, ownerGraphic, [&] { ++completions; });
    TweenHandle lone = tweens.Start(Fade(g, 1, 1), {.owner = &ownerGraphic, .onUpdate = [&](float) { ++ownerCalls; }});
    e.Destroy(owner);  // gone at the end of the next frame
    t.Frames(1);
    // The owner lives until the end of that frame, so the lone tween may still have updated once.
    // The count is read after it for that reason.
    const int before = ownerCalls;
    t.Seconds(1);
    EXPECT_EQ(ownerCalls, before);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(anchorCalls, 1);
    EXPECT_FLOAT_EQ(g.Alpha(), 1);  // the anchor's own fade ran to its end
    EXPECT_FALSE(tweens.IsActive(lone));
    EXPECT_FALSE(tweens.IsActive(s));
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    // A completion that starts the next fade, and one that kills its own target's tweens.
    int chain = 0;
    // The function captures itself by reference to start the next fade, so it must outlive the
    // last tween that calls it. The chain is the first fade plus four more, each 0.05 s long, and
    // the fifth completion starts nothing.
    std::function<void()> next = [&] {
        if (++chain < 5) tweens.Start(Fade(g, chain % 2, 0.05f), {.onComplete = next});
    };
    tweens.Start(Fade(g, 1, 0.05f), {.onComplete = next});
    // Kills itself from its own update. The kill names the object while the fades target its
    // graphic, so the chain is expected to run on undisturbed.
    tweens.Start(Number(obj, 0, 1, 0.05f), {.onUpdate = [&](float) { tweens.KillTarget(obj); }});
    t.Seconds(1);
    EXPECT_EQ(chain, 5);
}

TEST_F(TweenTest, ReservedCapacityIsEnoughForThreeHundred) {
    std::vector<Graphic*> gs;
    for (int i = 0; i < 300; ++i) gs.push_back(&e.CreateObject("G").Add<Graphic>());
    for (auto* x : gs) tweens.Start(Fade(*x, 0, 1));
    // All the fades must be running at once before time moves; 1.1 s then takes them past their
    // one-second end, where each leaves the count and lands on exactly 0.
    EXPECT_EQ(tweens.ActiveTweens(), 300u);
    t.Seconds(1.1);
    EXPECT_EQ(tweens.ActiveTweens(), 0u);
    for (auto* x : gs) EXPECT_FLOAT_EQ(x->Alpha(), 0);
}

}  // namespace
}  // namespace ecto
