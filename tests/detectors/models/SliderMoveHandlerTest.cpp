/*
 * Checks how a handler and a slider on the same scene object share directional moves and the end
 * of a drag. A test first builds the object and selects it, then queues one move at a time and
 * runs a frame so the move is delivered. Results are read from the slider's value, the value the
 * handler last recorded, and the list of changes the slider raised.
 */
#include "detectors/models/SliderMoveHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/SceneKit.h"
#include "tests/support/WidgetScene.h"

namespace ecto {
namespace {

class SliderMoveHandlerTest : public ::testing::Test {
protected:
    test::WidgetScene s;
    Slider* slider = nullptr;
    SliderMoveHandler* handler = nullptr;
    // Holds values raised after construction only, in the order they were raised.
    std::vector<float> changes;

    // A slider as the Soviet meter's scene builds it: the handler on its object, before it.
    void Make(float max, bool wholeNumbers, float value) {
        s.Build([&](SceneBuild& b) {
            SceneObject& canvas = kit::MakeCanvas(b, "Canvas", 0);
            SceneObject& o = kit::MakeRect(b, canvas, "StateSlider", {0, 0}, {400, 100});
            o.Add<Image>().catchesTouches = true;
            handler = &o.Add<SliderMoveHandler>();
            slider = &o.Add<Slider>();
            slider->maxValue = max;
            slider->wholeNumbers = wholeNumbers;
            // Set silently and before the subscription, so the starting value never shows up in
            // changes.
            slider->SetValueWithoutNotify(value);
            slider->onValueChanged.Subscribe(this, [this](float v) { changes.push_back(v); });
        });
        // Move names no target, so the slider's object has to be the selected one to receive it.
        s.e.Ui().Select(&slider->Object());
    }
    void Move(MoveDirection d) {
        // Queuing alone changes nothing yet; the frame that follows delivers the move, so callers
        // can check results at once.
        s.e.Ui().QueueMove(d);
        s.t.Frames(1);
    }
};

TEST_F(SliderMoveHandlerTest, FindsItsSliderAndRecordsItsValue) {
    Make(2, true, 1);
    EXPECT_EQ(handler->slider.Get(), slider);
    EXPECT_FLOAT_EQ(handler->previousSliderValue, 1);
    EXPECT_FLOAT_EQ(handler->step, 0.1f);
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
struct RemainderCase {
    const char* name;
    float max;
    bool wholeNumbers;
    float value;
    MoveDirection move;
    float expected;
};

class SliderRemainderTest : public SliderMoveHandlerTest, public ::testing::WithParamInterface<RemainderCase> {};

// The result is the value modulo 0.5, whichever way the move points: 1.25 leaves 0.25, 0.7 leaves
// 0.2, and whole values leave 0.
TEST_P(SliderRemainderTest, UpAndDownLeaveTheRemainderOfHalves) {
    const RemainderCase& c = GetParam();
    Make(c.max, c.wholeNumbers, c.value);
    Move(c.move);
    EXPECT_FLOAT_EQ(slider->Value(), c.expected);
    EXPECT_FLOAT_EQ(handler->previousSliderValue, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, SliderRemainderTest,
                         ::testing::Values(RemainderCase{"ModeZeroUp", 2, true, 0, MoveDirection::Up, 0},
                                           RemainderCase{"ModeOneUp", 2, true, 1, MoveDirection::Up, 0},
                                           RemainderCase{"ModeTwoDown", 2, true, 2, MoveDirection::Down, 0},
                                           RemainderCase{"OneAndAQuarterUp", 2, false, 1.25f, MoveDirection::Up, 0.25f},
                                           RemainderCase{"PointSevenDown", 2, false, 0.7f, MoveDirection::Down, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliderMoveHandlerTest, LeftAndRightAreTheSlidersOwnSteps) {
    Make(2, true, 1);
    Move(MoveDirection::Right);
    EXPECT_FLOAT_EQ(slider->Value(), 2);
    Move(MoveDirection::Left);
    Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    EXPECT_FLOAT_EQ(handler->previousSliderValue, 0);
    // From 1, one step right and two left pass through 2, 1 and 0, each raised once.
    EXPECT_EQ(changes, (std::vector<float>{2, 1, 0}));
}

TEST_F(SliderMoveHandlerTest, AnUpMoveOnModeOneRaisesOneChangeToZero) {
    Make(2, true, 1);
    Move(MoveDirection::Up);
    // An exact match, so an intermediate value or a repeated notification would fail too.
    EXPECT_EQ(changes, (std::vector<float>{0}));
}

TEST_F(SliderMoveHandlerTest, EndingADragRecordsAndChangesNothing) {
    Make(2, true, 2);
    // A value the slider does not hold, so finding 2 afterwards proves that the end of the drag
    // recorded it.
    handler->previousSliderValue = -1;
    handler->OnEndDrag(PointerEvent{});
    EXPECT_FLOAT_EQ(slider->Value(), 2);
    EXPECT_FLOAT_EQ(handler->previousSliderValue, 2);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderMoveHandlerTest, ASliderlessHandlerTakesNothing) {
    s.Build([&](SceneBuild& b) { handler = &b.Create("Lone").Add<SliderMoveHandler>(); });
    EXPECT_FALSE(handler->TakesMove());
    EXPECT_FALSE(handler->TakesDrag());
    // Called directly, because the handler has just said it takes no moves; the recorded value
    // must stay 0.
    handler->OnMove(MoveDirection::Up);  // nothing to act on
    EXPECT_FLOAT_EQ(handler->previousSliderValue, 0);
}

}  // namespace
}  // namespace ecto
