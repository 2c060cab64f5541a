#pragma once
// A horizontal slider over its UI rectangle: dragged or stepped with the arrow keys, it raises
// onValueChanged with the new value. With wholeNumbers every value is a whole step.
#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/HandlerControl.h"
#include "platform/core/PointerHandler.h"

namespace ecto {

class Slider : public Component, public PointerHandler, public HandlerControl {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Action<float> onValueChanged;
    Ref<SceneObject> handle;  // moved along the rectangle to show the value

    float Value() const { return _value; }
    void SetValue(float v);  // raises onValueChanged when it changes
    void SetValueWithoutNotify(float v);

    void OnFrame() override;
    bool WantsPointer() const override { return interactable; }
    void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e); }
    bool TakesDrag() const override { return interactable; }
    void OnDrag(const PointerEvent& e) override { SetFromPointer(e); }
    bool TakesMove() const override { return interactable; }
    void OnMove(MoveDirection d) override;

    std::vector<std::string> HandlerNames() const override;
    bool TakesTouches() const override { return interactable && IsActiveAndEnabled(); }
    void Watch(std::string_view name, const void* key, std::function<void()> fired) override {
        WatchIfBound(onValueChanged, name, key, fired);
    }
    void Unwatch(const void* key) override { onValueChanged.Unsubscribe(key); }
    // A press moves it one step: to the next whole value (from the top back to the lowest), or
    // for a free slider to the far end from where it stands.
    std::optional<Vec2> PressPoint() const override;

private:
    float Clamp(float v) const;
    void SetFromPointer(const PointerEvent& e);
    float _value = 0;
};

}  // namespace ecto
