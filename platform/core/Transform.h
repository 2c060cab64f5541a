#pragma once
// Placement of a scene object: local position, rotation about z (degrees, counter-clockwise)
// and scale relative to the parent. An object under a canvas can also be a UI rectangle:
// then anchors, pivot, anchored position and size decide where it sits inside the parent's
// rectangle, and its local position follows from them.
#include "platform/core/Math.h"

namespace ecto {

class SceneObject;

struct RectDef {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    // Takes over another transform's placement (not its owner).
    void CopyPlacement(const Transform& o);

    // Local placement.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 p);
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) { _localRotation = degrees; }
    Vec2 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec2 s) { _localScale = s; }

    // World placement (through every parent).
    Affine WorldMatrix() const;
    // The parent's world matrix times this: walks down a tree without going back up it.
    Affine WorldMatrixUnder(const Affine& parentWorld) const { return parentWorld * LocalMatrix(); }
    Affine LocalMatrix() const { return Affine::Make(LocalPosition(), _localRotation, _localScale); }
    Vec2 Position() const { return WorldMatrix().Origin(); }
    void SetPosition(Vec2 world);
    // World z rotation, reported as Euler degrees in [0, 360).
    float Rotation() const;
    void SetRotation(float worldDegrees);
    float LocalRotationNormalized() const { return NormalizeDegrees(_localRotation); }

    // UI rectangle.
    bool IsRect() const { return _isRect; }
    void MakeRect(const RectDef& def);
    const RectDef& Rect() const { return _rect; }
    Vec2 AnchoredPosition() const { return _rect.anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { _rect.anchoredPosition = p; }
    Vec2 SizeDelta() const { return _rect.sizeDelta; }
    void SetSizeDelta(Vec2 s) { _rect.sizeDelta = s; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _rect.anchorMin = min;
        _rect.anchorMax = max;
    }
    void SetPivot(Vec2 p) { _rect.pivot = p; }
    // The rectangle's size in local units, and its lower-left corner relative to the pivot.
    Vec2 RectSize() const;
    Vec2 RectMin() const {
        Vec2 s = RectSize();
        return {-_rect.pivot.x * s.x, -_rect.pivot.y * s.y};
    }
    // Overrides the size of a root rectangle (a canvas), which has no parent rectangle.
    void SetRootSize(Vec2 size) {
        _rootSize = size;
        _hasRootSize = true;
    }

    SceneObject& Owner() const { return _owner; }

private:
    const Transform* ParentRect() const;

    SceneObject& _owner;
    Vec2 _localPosition{};
    float _localRotation = 0;
    Vec2 _localScale{1, 1};
    bool _isRect = false;
    bool _hasRootSize = false;
    Vec2 _rootSize{};
    RectDef _rect{};
};

}  // namespace ecto
