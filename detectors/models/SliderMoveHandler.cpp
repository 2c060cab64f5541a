/*
 * Forwards drags and sideways moves to the slider found at creation, handles vertical moves
 * itself, and stores the resulting value when a drag ends or a move is done. With no slider it
 * declines both, and the callbacks do nothing.
 */
#include "detectors/models/SliderMoveHandler.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace ecto {

void SliderMoveHandler::OnCreate() {
    slider = Object().Get<Slider>();
    Record();
}

bool SliderMoveHandler::TakesDrag() const {
    const Slider* s = slider.Get();
    return s && s->TakesDrag();
}

void SliderMoveHandler::OnBeginDrag(const PointerEvent& e) {
    if (Slider* s = slider.Get()) s->OnBeginDrag(e);
}

void SliderMoveHandler::OnDrag(const PointerEvent& e) {
    if (Slider* s = slider.Get()) s->OnDrag(e);
}

void SliderMoveHandler::OnEndDrag(const PointerEvent& e) {
    if (Slider* s = slider.Get()) s->OnEndDrag(e);
    Record();
}

bool SliderMoveHandler::TakesMove() const {
    const Slider* s = slider.Get();
    return s && s->TakesMove();
}

void SliderMoveHandler::OnMove(MoveDirection d) {
    Slider* s = slider.Get();
    if (!s) return;
    if (d == MoveDirection::Up || d == MoveDirection::Down)
        s->SetValue(std::fmod(s->Value(), 0.5f));  // remainder with the value's sign: 0.7 -> 0.2, 2 -> 0
    else
        s->OnMove(d);
    // Read after the change, so the stored value is the outcome of this move and not the value
    // before it.
    Record();
}

void SliderMoveHandler::Record() {
    if (const Slider* s = slider.Get()) previousSliderValue = s->Value();
}

}  // namespace ecto
