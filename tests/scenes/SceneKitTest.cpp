// The scene kit: bindings hold their targets weakly and carry their handler's name, the slider
// maker gives a working slider, and the naming helpers spell fields as the code does.
#include "scenes/SceneKit.h"

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "tests/support/Press.h"
#include "tests/support/WidgetScene.h"

namespace ecto {
namespace {

// The target the tests bind to. Each handler call adds one, so a test can tell a single call from
// a double one.
class Counter : public Component {
public:
    int clicks = 0;
    void Trigger_Click() { ++clicks; }
};
// Adds nothing of its own, so a binding to it has to accept a member pointer that belongs to its
// base class.
class DerivedCounter : public Counter {};

// The raw pointers are filled while the scene is built and do not keep their objects alive. The
// target is made with no parent, apart from the canvas, so a test can destroy it and still use the
// button and the slider.
struct KitScene {
    test::WidgetScene s;
    Counter* target = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;

    KitScene() {
        s.Build([this](SceneBuild& b) {
            SceneObject& canvas = kit::MakeCanvas(b, "Canvas", 0);
            target = &kit::MakeGroup(b, nullptr, "Target").Add<DerivedCounter>();
            button = &kit::MakeButton(b, canvas, {.name = "Button", .at = {0, 100}, .size = {200, 100}});
            slider = &kit::MakeSlider(b, canvas,
                                      {.name = "Slider",
                                       .handle = "ui/loader_dot",
                                       .at = {0, -100},
                                       .size = {400, 60},
                                       .handleSize = {40, 40},
                                       .max = 2,
                                       .wholeNumbers = true,
                                       .value = 1});
        });
    }
};

TEST(SceneKitTest, ABindingCarriesItsHandlerNameAndCallsAnInheritedMethod) {
    KitScene k;
    // The cast is valid because the scene adds a DerivedCounter and merely stores it as a Counter
    // pointer. It makes the target's type differ from the class in the member pointer.
    kit::BindTo(*k.button, "Trigger_Click", static_cast<DerivedCounter&>(*k.target), &Counter::Trigger_Click);
    ASSERT_TRUE(test::Press(k.s.e, "Trigger_Click"));
    EXPECT_EQ(k.target->clicks, 1);
}

TEST(SceneKitTest, APressAfterTheTargetIsGoneDoesNothing) {
    // Covers both forms of handler, a member pointer and a callable. Each pass needs its own scene
    // because the target is destroyed along the way.
    for (bool withFunction : {false, true}) {
        KitScene k;
        int calls = 0;
        if (withFunction)
            kit::BindTo(*k.button, "Trigger_Click", *k.target, [&calls](Counter&) { ++calls; });
        else
            kit::BindTo(*k.button, "Trigger_Click", *k.target, &Counter::Trigger_Click);
        k.s.e.Destroy(k.target->Object());
        k.s.t.Frames(1);
        ASSERT_TRUE(test::Press(k.s.e, "Trigger_Click")) << "the button stays, bound by name";
        EXPECT_EQ(calls, 0);
    }
}

TEST(SceneKitTest, ATouchAreaReportsDownAndUpToItsTargetWhileItLives) {
    KitScene k;
    TouchArea* area = nullptr;
    // A second build on the same scene adds the touch area beside what KitScene has already made.
    k.s.Build([&](SceneBuild& b) { area = &kit::MakeGroup(b, nullptr, "Area").Add<TouchArea>(); });
    kit::BindDownTo(*area, "Trigger_Down", *k.target, &Counter::Trigger_Click);
    kit::BindUpTo(*area, "Trigger_Up", *k.target, &Counter::Trigger_Click);
    EXPECT_TRUE(area->onDown.HasHandler("Trigger_Down"));
    EXPECT_TRUE(area->onUp.HasHandler("Trigger_Up"));
    area->OnPointerDown({});
    area->OnPointerUp({});
    // Both events lead to the same method, so one down and one up make two clicks.
    EXPECT_EQ(k.target->clicks, 2);
    k.s.e.Destroy(k.target->Object());
    k.s.t.Frames(1);
    area->OnPointerDown({});  // the target is gone: nothing happens
    area->OnPointerUp({});
}

TEST(SceneKitTest, TheSliderStartsAtItsValueAndReportsChangesToItsHandler) {
    KitScene k;
    kit::BindTo(*k.slider, "Trigger_SliderChange", *k.target, &Counter::Trigger_Click);
    EXPECT_EQ(k.slider->Value(), 1);
    EXPECT_TRUE(k.slider->onValueChanged.HasHandler("Trigger_SliderChange"));
    SceneObject* handle = k.slider->handle.Get();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->Name(), "Handle");
    k.s.t.Frames(1);
    // The value is 1 and the maximum 2. With whole numbers the stops are 0, 1 and 2, so the handle
    // rests at the slider's centre.
    EXPECT_NEAR(handle->transform.Position().x, k.slider->Object().transform.Position().x, 1e-3f) << "middle of three";

    k.slider->SetValue(1.6f);  // whole numbers: 2
    k.s.t.Frames(1);
    EXPECT_EQ(k.slider->Value(), 2);
    // The starting value was not reported: the count is 1 after the first change, from 1 to 2.
    EXPECT_EQ(k.target->clicks, 1);
    // The slider is 400 wide, so its right end is 200 from the centre. At the maximum the handle
    // must be well past half of that.
    EXPECT_GT(handle->transform.Position().x, k.slider->Object().transform.Position().x + 100);
    k.s.e.Destroy(k.target->Object());
    k.s.t.Frames(1);
    k.slider->SetValue(0);  // nobody left to tell
    EXPECT_EQ(k.slider->Value(), 0);
}

TEST(SceneKitTest, NamesSpellFieldsAsTheCodeDoes) {
    KitScene k;
    EXPECT_EQ(kit::Indexed("_arrayDiodeOn", 2), "_arrayDiodeOn[2]");
    Counter& renamed = kit::Named(*k.target, kit::Indexed("arrayDiods", 0));
    // Named hands back the same component it was given, and the new name goes to the object that
    // owns it.
    EXPECT_EQ(&renamed, k.target);
    EXPECT_EQ(k.target->Object().Name(), "arrayDiods[0]");
}

}  // namespace
}  // namespace ecto
