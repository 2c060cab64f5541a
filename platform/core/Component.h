#pragma once
// A component is a piece of behaviour or data attached to a scene object. The engine calls
//   OnCreate      once, when the object is first active (for a scene: after the whole scene
//                 is built, so every creation step runs before any first frame);
//   OnFirstFrame  once, at the start of the first frame the component is active;
//   OnFrame       every frame while the component is enabled and its object is active;
//   OnDestroyed   when the object is destroyed (at the end of the frame).
#include <cstdint>
#include <type_traits>

#include "platform/core/Ref.h"

namespace ecto {

class Engine;
class SceneObject;

class Component : public Slotted {
public:
    ~Component() override = default;

    SceneObject& Object() const { return *_object; }
    Engine& GetEngine() const;
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool on);
    bool IsCreated() const { return _created; }
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual void OnCreate() {}
    virtual void OnFirstFrame() {}
    // A component whose class (or a base between it and Component) overrides this is called
    // every frame; one that leaves it as is never is. SceneObject::Add decides it from the type
    // (HasOwnFrame), so an override may call its base's version freely.
    virtual void OnFrame() {}
    virtual void OnDestroyed() {}

    // Whether T, or a base of T below Component, has its own OnFrame.
    template <class T>
    static constexpr bool HasOwnFrame() {
        static_assert(std::is_base_of_v<Component, T>);
        return !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
    }

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* _object = nullptr;
    uint64_t _serial = 0;  // creation order
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _noFrameWork = false;  // set when attached, for a type without its own OnFrame
};

}  // namespace ecto
