/*
 * Keeps the scene tree and the active state derived from it, and hands new components to the
 * engine. An object is listed either in its parent's _children or among the engine's roots for its
 * scene, and sibling order is the order of that list. A change of active flag or parent ends in
 * RefreshActive, which carries the result down the subtree.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"

namespace ecto {

SceneObject::SceneObject(Engine& engine, std::string name, SceneId scene)
    : _engine(engine), _name(std::move(name)), _scene(scene) {}

SceneObject::~SceneObject() = default;

Engine& Component::GetEngine() const { return _object->GetEngine(); }

void Component::SetEnabled(bool on) {
    // Only a component that was off and has not started needs the wake-up; the _object test lets
    // the flag be set before Attach.
    if (on && !_enabled && !_started && _object) _object->GetEngine().WakePendingStart();
    _enabled = on;
}

bool Component::IsActiveAndEnabled() const { return _enabled && _object->ActiveInHierarchy(); }

void SceneObject::NoteKinds(Component& c) {
    // The null tests keep the first match, as Get would return it; the kind bits add up, so a
    // sprite and a text give 1 | 8 = 9.
    if (!_group) _group = dynamic_cast<OpacityGroup*>(&c);
    if (!_button) _button = dynamic_cast<Button*>(&c);
    if (dynamic_cast<SpriteRenderer*>(&c)) _drawKinds |= kSpriteKind;
    if (dynamic_cast<Camera*>(&c)) _drawKinds |= kCameraKind;
    if (dynamic_cast<Image*>(&c)) _drawKinds |= kImageKind;
    if (dynamic_cast<Text*>(&c)) _drawKinds |= kTextKind;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    c->_object = this;
    Component* raw = c.get();
    NoteKinds(*raw);
    _components.push_back(std::move(c));
    // Registered last, so the engine sees a component that has its owner and can already be found
    // through Get.
    _engine.RegisterComponent(*raw);
}

void SceneObject::SetActive(bool on) {
    if (_activeSelf == on) return;
    _activeSelf = on;
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf;
    bool was = _activeInHierarchy;
    _activeInHierarchy = now;
    // Reported only on the change from inactive to active, and before the children, so a parent is
    // activated ahead of its subtree.
    if (now && !was) _engine.OnObjectActivated(*this);
    for (auto* ch : _children) ch->RefreshActive(now);
}

void SceneObject::DetachFromParent() {
    if (_parent) {
        auto& sib = _parent->_children;
        sib.erase(std::find(sib.begin(), sib.end(), this));
        _parent = nullptr;
    } else {
        _engine.RemoveRoot(*this);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    assert(parent != this && "an object cannot be its own parent");
    for (SceneObject* p = parent; p; p = p->_parent)
        assert(p != this && "parenting an object under its own descendant would make a loop");
    // Both are computed through the parent chain, so they must be read before the links change.
    Vec2 worldPos = transform.Position();
    float worldRot = transform.Rotation();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        _scene = parent->_scene;
    } else {
        _engine.AddRoot(*this);
    }
    if (keepWorld) {
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
    }
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

int SceneObject::SiblingIndex() const {
    const auto& sib = _parent ? _parent->_children : _engine.RootsOf(_scene);
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& sib = _parent ? _parent->_children : _engine.RootsOf(_scene);
    auto it = std::find(sib.begin(), sib.end(), this);
    sib.erase(it);
    // Clamped after the erase, so the index counts the other siblings: in A, B, C, moving A to 1
    // gives B, A, C, and 5 becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto* ch : at->_children)
            if (ch->_name == head) {
                next = ch;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and gives null, as does a name that is not found.
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

std::string SceneObject::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

void SceneObject::KeepAcrossScenes() {
    if (_parent) SetParent(nullptr, true);
    _keep = true;
    _engine.MoveToKeptScene(*this);
}

}  // namespace ecto
