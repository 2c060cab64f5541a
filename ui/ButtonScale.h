#pragma once
// Turns any UI object into a pressable button: it swells while pressed (linearly, by
// `scaleTotal` over `scaleTime`) and shrinks back on release or exit (over `scaleBackTime`); a
// click invokes `onClick`. The growth is added to the rest scale, not multiplied by it, and one
// scale routine runs at a time. `Enable(false)` makes the button ignore touches and lets them
// through its image; a press already under way keeps its size until the next release after
// `Enable(true)`.
//
// It takes drags (and does nothing with them), so a drag that starts on the button is no click.
#include <functional>
#include <string>

#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/HandlerControl.h"
#include "platform/core/Image.h"
#include "platform/core/PointerHandler.h"
#include "platform/core/Routine.h"

namespace ecto {

class Transform;

class ButtonScale : public Component, public PointerHandler, public HandlerControl {
public:
    float scaleTotal = 0.2f;
    float scaleTime = 0.1f;
    float scaleBackTime = 0.1f;
    Action<> onClick;
    bool buttonEnabled = true;

    // Binds a callback under its handler's name, which is how tools and tests find the button.
    void Bind(std::string handlerName, std::function<void()> fn) {
        onClick.Subscribe(static_cast<const void*>(this), std::move(fn), std::move(handlerName));
    }
    void Enable(bool bl);

    float ScaleAmount() const { return _scaleAmount; }
    bool TouchDown() const { return _touchDown; }

    void OnFirstFrame() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override { Release(); }
    void OnPointerExit(const PointerEvent&) override { Release(); }
    void OnPointerClick(const PointerEvent&) override;
    bool TakesDrag() const override { return true; }
    bool Presses() const override { return buttonEnabled; }

    std::vector<std::string> HandlerNames() const override {
        std::vector<std::string> out;
        AddNames(onClick, out);
        return out;
    }
    bool TakesTouches() const override { return buttonEnabled && IsActiveAndEnabled(); }
    void Watch(std::string_view name, const void* key, std::function<void()> fired) override {
        WatchIfBound(onClick, name, key, fired);
    }
    void Unwatch(const void* key) override { onClick.Unsubscribe(key); }

private:
    void Release();
    void Restart(Routine routine);
    Routine Grow();
    Routine Shrink();
    void SetScale(float amount);

    Ref<Image> _imageInteraction;
    float _scaleAmount = 0;
    float _scaleFrom = 1;
    bool _touchDown = false;
    Transform* _tr = nullptr;
    RoutineHandle _routine{};
    bool _ready = false;  // set-up done (its first frame)
};

}  // namespace ecto
