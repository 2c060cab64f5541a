// The logic keeps 60 steps a second whatever the display's rate, each display frame stepping
// as evenly as the rate allows, and a stall is caught up by a few steps only. Real time comes
// from a fake clock: display frames at a rate, with the timer jitter a browser has.
#include "platform/core/StepAccumulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ecto {
namespace {

// The steps of each display frame over `seconds` at `hz`, frame times jittered by +-`jitter`
// seconds in a fixed pattern (the sum stays exact).
std::vector<int> Display(StepAccumulator& acc, double hz, double seconds, double jitter = 0) {
    std::vector<int> steps;
    const int frames = static_cast<int>(hz * seconds + 0.5);
    for (int i = 0; i < frames; ++i) {
        const double wobble = (i % 2 == 0 ? 1 : -1) * jitter;
        steps.push_back(acc.Advance(1.0 / hz + wobble));
    }
    return steps;
}

int Sum(const std::vector<int>& v) {
    int total = 0;
    for (int n : v) total += n;
    return total;
}

TEST(StepAccumulatorTest, SixtyStepsASecondAtEveryDisplayRate) {
    struct Case {
        double hz;
        int fewest, most;  // steps in one display frame, once running
    };
    for (const Case& c : {Case{30, 2, 2}, Case{59.94, 1, 2}, Case{60, 1, 1}, Case{61.4, 0, 1}, Case{90, 0, 1},
                          Case{120, 0, 1}, Case{144, 0, 1}, Case{240, 0, 1}}) {
        SCOPED_TRACE(c.hz);
        for (double jitter : {0.0, 0.0012}) {
            SCOPED_TRACE(jitter);
            StepAccumulator acc;
            EXPECT_EQ(acc.Advance(0), 1) << "the first display frame steps at once";
            const std::vector<int> steps = Display(acc, c.hz, 10, jitter);
            EXPECT_NEAR(Sum(steps), 600, 2);
            EXPECT_GE(*std::min_element(steps.begin() + 2, steps.end()), c.fewest);
            EXPECT_LE(*std::max_element(steps.begin() + 2, steps.end()), c.most);
            EXPECT_EQ(acc.DroppedSeconds(), 0);
        }
    }
}

TEST(StepAccumulatorTest, FastDisplaysStepEvenly) {
    // At 120 Hz every other display frame steps; never two in a row, never a gap of two.
    StepAccumulator acc;
    const std::vector<int> at120 = Display(acc, 120, 2, 0.0012);
    for (size_t i = 10; i + 1 < at120.size(); ++i) EXPECT_EQ(at120[i] + at120[i + 1], 1) << "frame " << i;
    // A display a little faster than 60 Hz steps once a frame, skipping one now and then, not
    // skipping and doubling by turns.
    StepAccumulator near60;
    const std::vector<int> at61 = Display(near60, 61.4, 10);
    EXPECT_NEAR(static_cast<double>(std::count(at61.begin(), at61.end(), 0)), 14, 1);
}

TEST(StepAccumulatorTest, AStallIsCaughtUpByAFewStepsAndTheRestDropped) {
    StepAccumulator acc;
    Display(acc, 60, 1);
    const int64_t before = acc.Steps();
    EXPECT_EQ(acc.Advance(3.0), StepAccumulator::kMaxSteps) << "a hidden page comes back";
    EXPECT_NEAR(acc.DroppedSeconds(), 3.0 - StepAccumulator::kMaxSteps * StepAccumulator::kStep, 0.02);
    const std::vector<int> after = Display(acc, 60, 1);
    EXPECT_EQ(*std::max_element(after.begin(), after.end()), 1) << "nothing saved up for later";
    EXPECT_EQ(acc.Steps(), before + StepAccumulator::kMaxSteps + 60);
    // A long task of 50 ms at 60 Hz: caught up in full over the next frames, nothing dropped.
    const int64_t beforeTask = acc.Steps();
    acc.Advance(0.05);
    Display(acc, 60, 1);
    EXPECT_NEAR(static_cast<double>(acc.Steps() - beforeTask), 63, 1);
    EXPECT_NEAR(acc.DroppedSeconds(), 3.0 - StepAccumulator::kMaxSteps * StepAccumulator::kStep, 0.02);
    // Time that runs backwards or is not a number adds nothing.
    StepAccumulator odd;
    odd.Advance(0);
    EXPECT_EQ(odd.Advance(-1.0), 0);
    EXPECT_EQ(odd.Advance(std::nan("")), 0);
    EXPECT_EQ(odd.Advance(1.0 / 60), 1);
}

}  // namespace
}  // namespace ecto
