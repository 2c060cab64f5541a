#pragma once
// A scene object: a name, an own active flag and the derived "active in hierarchy" flag, a
// parent and ordered children, a transform, and components. Objects are created and owned by
// the Engine; tree links are plain pointers inside the engine, but code outside it keeps only
// Ref<SceneObject> across frames, because destruction is deferred and then final.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace ecto {

class OpacityGroup;
class Button;

using SceneId = uint32_t;  // 0: not in any scene (objects made by code at run time join one)

class SceneObject : public Slotted {
public:
    SceneObject(Engine& engine, std::string name, SceneId scene);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Engine& GetEngine() const { return _engine; }
    SceneId Scene() const { return _scene; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool on);

    SceneObject* Parent() const { return _parent; }
    const std::vector<SceneObject*>& Children() const { return _children; }
    // Attaches under a new parent (nullptr: a root of the object's scene), last among siblings.
    // With keepWorld the world position, rotation and scale stay where they are.
    void SetParent(SceneObject* parent, bool keepWorld = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A child by name, or by a path of names joined with '/'.
    SceneObject* FindChild(std::string_view path) const;
    // The path of names from the scene root, joined with '/'.
    std::string Path() const;

    // Survives the unloading of its scene (and is moved out of it).
    void KeepAcrossScenes();
    bool KeptAcrossScenes() const { return _keep; }
    bool DestroyQueued() const { return _destroyQueued; }

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        MarkFrameWork(ref, Component::HasOwnFrame<T>());
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren() const {
        if (auto* t = Get<T>()) return t;
        for (auto* ch : _children)
            if (auto* t = ch->GetInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Looked up on every frame by buttons and the draw list, so found once when attached
    // (components are never taken off an object): the same as Get<OpacityGroup>() and
    // Get<Button>(), and which drawable kinds the object carries.
    OpacityGroup* Group() const { return _group; }
    Button* FirstButton() const { return _button; }
    enum DrawKind : unsigned char { kSpriteKind = 1, kCameraKind = 2, kImageKind = 4, kTextKind = 8 };
    unsigned char DrawKinds() const { return _drawKinds; }

    Transform transform{*this};

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> c);
    static void MarkFrameWork(Component& c, bool hasFrameWork) { c._noFrameWork = !hasFrameWork; }
    void NoteKinds(Component& c);
    void RefreshActive(bool parentActive);
    void DetachFromParent();

    Engine& _engine;
    std::string _name;
    SceneId _scene;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    OpacityGroup* _group = nullptr;
    Button* _button = nullptr;
    unsigned char _drawKinds = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _keep = false;
    bool _destroyQueued = false;
};

}  // namespace ecto
