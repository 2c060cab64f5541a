#pragma once
// A push button: fires onClick when pressed and released on it while interactable. Each
// binding carries its handler's name ("Trigget_Click_ButtonOnOff"), which is how tools and
// tests find the button bound to a handler. A button that is not interactable gets no
// events and lets touches through to whatever lies below.
#include <functional>
#include <string>

#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/Graphic.h"
#include "platform/core/HandlerControl.h"
#include "platform/core/PointerHandler.h"

namespace ecto {

class Button : public Component, public PointerHandler, public HandlerControl {
public:
    bool interactable = true;
    Action<> onClick;
    Ref<Graphic> targetGraphic;  // tinted while pressed or disabled
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.55f, 0.55f, 0.55f, 0.6f};

    void Bind(std::string handlerName, std::function<void()> fn) {
        onClick.Subscribe(static_cast<const void*>(this), std::move(fn), std::move(handlerName));
    }
    bool IsInteractable() const;  // own flag and every opacity group above
    void SetInteractable(bool on) { interactable = on; }

    void OnFrame() override;
    bool WantsPointer() const override { return IsInteractable(); }
    bool Presses() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEvent&) override { _pressed = true; }
    void OnPointerUp(const PointerEvent&) override { _pressed = false; }
    void OnPointerExit(const PointerEvent&) override { _pressed = false; }
    void OnPointerClick(const PointerEvent&) override;

    std::vector<std::string> HandlerNames() const override;
    bool TakesTouches() const override { return IsInteractable(); }
    void Watch(std::string_view name, const void* key, std::function<void()> fired) override {
        WatchIfBound(onClick, name, key, fired);
    }
    void Unwatch(const void* key) override { onClick.Unsubscribe(key); }

private:
    bool _pressed = false;
};

}  // namespace ecto
