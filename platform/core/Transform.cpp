/*
 * Computes placement on demand from local fields and the parent chain, with no cached result, so a
 * change to a parent shows at the next read. The position and rotation setters work backwards from
 * the wanted value to the field that yields it.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace ecto {

const Transform* Transform::ParentRect() const {
    const SceneObject* p = _owner.Parent();
    if (!p || !p->transform.IsRect()) return nullptr;
    return &p->transform;
}

Vec2 Transform::RectSize() const {
    if (_hasRootSize) return _rootSize;
    const Transform* pr = ParentRect();
    Vec2 parentSize = pr ? pr->RectSize() : Vec2{};
    // Anchors 0 and 1 in a parent 1080 wide with sizeDelta -40 give 1040; without a parent
    // rectangle only sizeDelta counts.
    return (_rect.anchorMax - _rect.anchorMin) * parentSize + _rect.sizeDelta;
}

Vec2 Transform::LocalPosition() const {
    if (!_isRect || _hasRootSize) return _localPosition;
    const Transform* pr = ParentRect();
    if (!pr) return _rect.anchoredPosition;
    // The anchored position is measured from the point between the anchors that the pivot
    // picks, inside the parent's rectangle (whose origin is the parent's pivot).
    Vec2 pSize = pr->RectSize();
    // For a parent 1000 wide with a centred pivot, pMin.x is -500; both anchors at 1 and an
    // anchored x of -50 then give 450.
    Vec2 pMin = pr->RectMin();
    Vec2 aMin = pMin + _rect.anchorMin * pSize;
    Vec2 aMax = pMin + _rect.anchorMax * pSize;
    return aMin + (aMax - aMin) * _rect.pivot + _rect.anchoredPosition;
}

void Transform::SetLocalPosition(Vec2 p) {
    if (_isRect && !_hasRootSize) {
        Vec2 current = LocalPosition();
        // The local position moves one for one with the anchored position, so adding the
        // difference lands on p.
        _rect.anchoredPosition = _rect.anchoredPosition + (p - current);
    } else {
        _localPosition = p;
    }
}

Affine Transform::WorldMatrix() const {
    Affine local = LocalMatrix();
    const SceneObject* p = _owner.Parent();
    return p ? p->transform.WorldMatrix() * local : local;
}

void Transform::SetPosition(Vec2 world) {
    const SceneObject* p = _owner.Parent();
    SetLocalPosition(p ? p->transform.WorldMatrix().Inverse().Apply(world) : world);
}

float Transform::Rotation() const {
    float r = _localRotation;
    for (const SceneObject* p = _owner.Parent(); p; p = p->Parent()) r += p->transform._localRotation;
    return NormalizeDegrees(r);
}

void Transform::SetRotation(float worldDegrees) {
    float parentRot = 0;
    for (const SceneObject* p = _owner.Parent(); p; p = p->Parent()) parentRot += p->transform._localRotation;
    // Stored unnormalised: world 10 under a parent at 350 gives -340, which Rotation reads back as
    // 10.
    _localRotation = worldDegrees - parentRot;
}

void Transform::CopyPlacement(const Transform& o) {
    _localPosition = o._localPosition;
    _localRotation = o._localRotation;
    _localScale = o._localScale;
    _isRect = o._isRect;
    _hasRootSize = o._hasRootSize;
    _rootSize = o._rootSize;
    _rect = o._rect;
}

void Transform::MakeRect(const RectDef& def) {
    // From here LocalPosition ignores _localPosition unless a root size is set.
    _isRect = true;
    _rect = def;
}

}  // namespace ecto
