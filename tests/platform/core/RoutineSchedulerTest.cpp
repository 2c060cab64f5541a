/*
 * Runs coroutines on a test engine whose frames are stepped by hand, so wake-up times can be
 * checked to the frame. StartRoutine ties a routine to an owner component and returns a handle;
 * the routine then resumes as frames pass, until it finishes, is stopped by its handle or loses
 * its owner. The routines report through references to the tests' locals, which must outlive the
 * last resume.
 */
#include "platform/core/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

class Owner : public Component {};

struct RoutineTest : ::testing::Test {
    test::TestEngine t;
    Engine& e = t.engine;
    Owner& owner = e.CreateObject("Owner").Add<Owner>();
    std::vector<std::string> log;
    // The first frame has no time before it, so it is run here to keep it out of the waits
    // measured later.
    void SetUp() override { t.Frames(1); }
};

Routine Steps(std::vector<std::string>& log, double& t0, test::TestEngine& t) {
    log.push_back("start");
    t0 = t.Now();
    co_await WaitSeconds{0.1f};
    // Counts in units of 1/600 s, so one frame is 10 units: six frames read 60, and waking a frame
    // late would read 70.
    log.push_back("after 0.1 at " + std::to_string(static_cast<int>((t.Now() - t0) * 600 + 0.5)));
    co_await WaitEndOfFrame{};
    log.push_back("end of frame");
    co_await WaitSeconds{1};
    log.push_back("after 1 more");
}

TEST_F(RoutineTest, RunsToFirstWaitThenWakesOnTime) {
    double t0 = 0;
    RoutineHandle h = e.StartRoutine(owner, Steps(log, t0, t));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // synchronous up to the first wait
    t.Seconds(0.1);
    // six frames of 1/60 s make 0.1 s exactly: the wait lands on the sixth, not the seventh
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after 0.1 at 60", "end of frame"}));
    EXPECT_TRUE(e.Routines().IsRunning(h));
    t.Seconds(1.0);
    EXPECT_EQ(log.back(), "after 1 more");
    EXPECT_FALSE(e.Routines().IsRunning(h));
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        // Even a wait of zero seconds suspends, which is what lets StartRoutine return from this
        // endless loop.
        co_await WaitSeconds{0};
    }
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    int ticks = 0;
    RoutineHandle h = e.StartRoutine(owner, Forever(ticks));
    t.Frames(3);
    int at = ticks;
    e.StopRoutine(h);
    e.StopRoutine(h);  // twice is harmless
    t.Frames(10);
    EXPECT_EQ(ticks, at);

    // A new routine reusing the slot is not stopped by the old handle.
    int other = 0;
    RoutineHandle h2 = e.StartRoutine(owner, Forever(other));
    e.StopRoutine(h);
    t.Frames(3);
    EXPECT_TRUE(e.Routines().IsRunning(h2));
    EXPECT_GT(other, 1);
}

TEST_F(RoutineTest, StopsWithItsOwner) {
    int ticks = 0;
    SceneObject& parent = e.CreateObject("Parent");
    Owner& child = e.CreateObject("Child", &parent).Add<Owner>();
    e.StartRoutine(child, Forever(ticks));
    t.Frames(2);
    e.Destroy(parent);
    t.Frames(1);
    // Destroying the parent takes the child and its routine with it. The count is read after one
    // more frame, to give the removal time to happen.
    int at = ticks;
    t.Frames(5);
    EXPECT_EQ(ticks, at);
    EXPECT_EQ(e.Routines().RunningCount(), 0u);
}

Routine WaitOp(AsyncOp op, bool& resumed) {
    co_await WaitFor{op};
    resumed = true;
}

TEST_F(RoutineTest, WaitsForAnOperation) {
    auto op = std::make_shared<AsyncOperation>();
    bool resumed = false;
    e.StartRoutine(owner, WaitOp(op, resumed));
    // Frames passing do not release this wait; the routine resumes in the frame run after
    // MarkDone.
    t.Frames(5);
    EXPECT_FALSE(resumed);
    op->MarkDone();
    t.Frames(1);
    EXPECT_TRUE(resumed);
}

}  // namespace
}  // namespace ecto
