#pragma once
// A UI area that reports pointer down and up, for gestures a button cannot carry (a swipe):
// the up goes to the area that got the down, wherever the pointer was let go. Each binding
// carries its handler's name, like a button's, so tools and tests find the area bound to
// "Trigger_TouchDown". Where the pointer is, the handler reads from Input::PointerScreen.
#include <functional>
#include <string>

#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/HandlerControl.h"
#include "platform/core/PointerHandler.h"

namespace ecto {

class TouchArea : public Component, public PointerHandler, public HandlerControl {
public:
    Action<> onDown;
    Action<> onUp;

    void BindDown(std::string handlerName, std::function<void()> fn) {
        onDown.Subscribe(static_cast<const void*>(this), std::move(fn), std::move(handlerName));
    }
    void BindUp(std::string handlerName, std::function<void()> fn) {
        onUp.Subscribe(static_cast<const void*>(this), std::move(fn), std::move(handlerName));
    }

    bool WantsPointer() const override { return IsActiveAndEnabled(); }
    void OnPointerDown(const PointerEvent&) override { onDown.Invoke(); }
    void OnPointerUp(const PointerEvent&) override { onUp.Invoke(); }

    std::vector<std::string> HandlerNames() const override {
        std::vector<std::string> out;
        AddNames(onDown, out);
        AddNames(onUp, out);
        return out;
    }
    bool TakesTouches() const override { return IsActiveAndEnabled(); }
    void Watch(std::string_view name, const void* key, std::function<void()> fired) override {
        WatchIfBound(onDown, name, key, fired);
        WatchIfBound(onUp, name, key, fired);
    }
    void Unwatch(const void* key) override {
        onDown.Unsubscribe(key);
        onUp.Unsubscribe(key);
    }
};

}  // namespace ecto
