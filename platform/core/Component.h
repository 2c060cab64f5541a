#pragma once
// A component is a piece of behaviour or data attached to a scene object. The engine calls
//   OnCreate      once, when the object is first active (for a scene: after the whole scene
//                 is built, so every creation step runs before any first frame);
//   OnFirstFrame  once, at the start of the first frame the component is active;
//   OnFrame       every frame while the component is enabled and its object is active;
//   OnDestroyed   when the object is destroyed (at the end of the frame).
#include <cstdint>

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
    // Left as is, the first call marks the component as having no per-frame work, and the
    // engine stops calling it (an override must not call this one).
    virtual void OnFrame() { _noFrameWork = true; }
    virtual void OnDestroyed() {}

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* _object = nullptr;
    uint64_t _serial = 0;  // creation order
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _noFrameWork = false;
};

}  // namespace ecto
