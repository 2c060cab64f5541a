#pragma once
// Sits on the Soviet meter's mode slider and watches the navigation moves and drags that reach
// it. An up or down move replaces the slider's value by its remainder after division by 0.5
// (so any whole mode becomes 0); left and right moves and drags go to the slider unchanged.
// Either way the value is then recorded in previousSliderValue (which nothing reads).
//
// The engine hands each UI event to the first handler on the object that takes it, so this
// component is added to the slider's object before the Slider: it sees the moves and drags
// first and passes on what the slider does with them. Pointer presses go straight to the slider.
#include "platform/core/Component.h"
#include "platform/core/PointerHandler.h"
#include "platform/core/Slider.h"

namespace ecto {

class SliderMoveHandler : public Component, public PointerHandler {
public:
    float step = 0.1f;   // settable in the scene; no operation reads it
    Ref<Slider> slider;  // the slider on the same object, found at creation; may be absent
    float previousSliderValue = 0;

    void OnCreate() override;

    bool WantsPointer() const override { return false; }
    bool TakesDrag() const override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    bool TakesMove() const override;
    void OnMove(MoveDirection d) override;

private:
    void Record();
};

}  // namespace ecto
