#include "ui/ButtonScale.h"

#include "platform/core/Engine.h"

namespace ecto {

namespace {
// Float steps of a sixth of the way do not sum to the whole exactly; closer than this counts as
// arrived, so a 0.1 s press takes six frames at 60 fps and not seven.
constexpr float kArrived = 1e-5f;
}  // namespace

void ButtonScale::OnFirstFrame() {
    _imageInteraction = Object().Get<Image>();
    if (Image* image = _imageInteraction.Get()) image->catchesTouches = buttonEnabled;
    _tr = &Object().transform;
    _scaleFrom = _tr->LocalScale().y;
    _scaleAmount = 0;
    _routine = {};
    _ready = true;
}

void ButtonScale::Enable(bool bl) {
    buttonEnabled = bl;
    if (Image* image = Object().Get<Image>()) image->catchesTouches = bl;
}

void ButtonScale::OnPointerDown(const PointerEvent&) {
    if (!buttonEnabled || _touchDown || !_ready) return;
    _touchDown = true;
    Restart(Grow());
}

void ButtonScale::Release() {
    if (!buttonEnabled || !_touchDown) return;
    _touchDown = false;
    Restart(Shrink());
}

void ButtonScale::OnPointerClick(const PointerEvent&) {
    if (buttonEnabled) onClick.Invoke();
}

void ButtonScale::Restart(Routine routine) {
    GetEngine().StopRoutine(_routine);
    _routine = GetEngine().StartRoutine(*this, std::move(routine));
}

void ButtonScale::SetScale(float amount) {
    const float s = _scaleFrom + amount;
    _tr->SetLocalScale({s, s});
}

// A routine started during a frame would be resumed again in that same frame by a wait of no
// time, so each "wait one frame" waits until the frame number has moved on.
Routine ButtonScale::Grow() {
    Engine& engine = GetEngine();
    for (;;) {
        _scaleAmount += scaleTotal * (engine.GetClock().DeltaTime() / scaleTime);
        if (_scaleAmount >= scaleTotal - kArrived) break;
        SetScale(_scaleAmount);
        for (const int64_t frame = engine.Frame(); engine.Frame() == frame;) co_await WaitSeconds{0};
    }
    _scaleAmount = scaleTotal;
    SetScale(scaleTotal);
    _routine = {};
}

Routine ButtonScale::Shrink() {
    Engine& engine = GetEngine();
    for (;;) {
        _scaleAmount -= scaleTotal * (engine.GetClock().DeltaTime() / scaleBackTime);
        if (_scaleAmount <= kArrived) break;
        SetScale(_scaleAmount);
        for (const int64_t frame = engine.Frame(); engine.Frame() == frame;) co_await WaitSeconds{0};
    }
    _scaleAmount = 0;
    SetScale(0);
    _routine = {};
}

}  // namespace ecto
