/*
 * Flattens the loaded scenes into one back-to-front list of draw items and answers touch queries
 * against it. Build makes two passes that share _pending: the first gathers world sprites and the
 * main camera, the second gathers canvases, and each sorts its entries before turning them into
 * items. AddUi walks down from a canvas, handing matrix, opacity and touchability from parent to
 * child. HitTest reads whatever the last Build left, so its answers match that picture until the
 * next Build.
 */
#include "platform/core/DrawList.h"

#include <algorithm>

#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"

namespace ecto {

namespace {
Color Multiply(Color c, Color t, float alpha) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * alpha}; }

// The view of a camera: world units to what the screen shows (the camera's position at the centre).
Affine ViewOf(const Camera* cam) {
    if (!cam) return {};
    // With an unrotated, unscaled camera at (100, 0), a sprite at (130, 0) lands at (30, 0).
    return cam->Object().transform.WorldMatrix().Inverse();
}

// An image or text catches touches unless a disabled button sits on it.
bool Touchable(const SceneObject& o) {
    if (auto* b = o.FirstButton(); b && !b->IsInteractable()) return false;
    return true;
}
}  // namespace

// Sort order first, tree order among equals; std::stable_sort would take a heap buffer each frame.
void DrawList::SortPending() {
    // seq is unique within a pass, so no two entries compare equal and the unstable sort still
    // gives one fixed result: orders 5, 0, 5 come out as seq 1, 0, 2.
    std::sort(_pending.begin(), _pending.end(), [](const Pending& a, const Pending& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
}

void DrawList::Build(Engine& engine, const SpriteSizer& sizer) {
    _items.clear();
    _pending.clear();
    _mainCamera = nullptr;

    // Gather world sprites, canvases and the first active camera in scene and tree order.
    size_t seq = 0;
    engine.ForEachObject([&](SceneObject& o) {
        if (!o.ActiveInHierarchy() || !(o.DrawKinds() & (SceneObject::kSpriteKind | SceneObject::kCameraKind))) return;
        for (auto& c : o.Components()) {
            if (!c->IsEnabled()) continue;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()))
                _pending.push_back({sr->sortingOrder, seq++, &o, sr});
            else if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && !_mainCamera)
                _mainCamera = cam;
        }
    });
    SortPending();
    // Taken only after the whole walk, since the camera may come later in the tree than sprites it
    // shows.
    const Affine worldView = ViewOf(_mainCamera);
    for (const Pending& p : _pending) {
        auto* sr = static_cast<SpriteRenderer*>(p.extra);
        // Only the width decides: without a positive one the sizer is asked, and with no sizer the
        // size is zero.
        Vec2 size = sr->size.x > 0 ? sr->size : (sizer ? sizer(sr->sprite) : Vec2{});
        float alpha = 1;
        for (SceneObject* a = p.object; a; a = a->Parent())
            if (auto* g = a->Group()) alpha *= g->alpha;
        DrawItem item;
        item.kind = DrawItem::Kind::Sprite;
        item.blend = sr->blend;
        // Points into the component, so an item is valid only while that component lives.
        // Engine::Step frees destroyed objects at its end; build again after it before using the
        // items.
        item.sprite = &sr->sprite;
        item.object = p.object;
        item.matrix = worldView * p.object->transform.WorldMatrix();
        // The pivot is a fraction of the size: 100 by 40 with pivot (0.5, 0.5) gives min (-50,
        // -20).
        item.min = {-sr->pivot.x * size.x, -sr->pivot.y * size.y};
        item.size = size;
        item.color = Multiply(sr->color, sr->tint, alpha);
        item.coversScreen = sr->coversScreen;
        _items.push_back(item);
    }

    // Must be emptied here: extra is a void pointer, and the next loop casts every entry to
    // Canvas.
    _pending.clear();
    seq = 0;
    engine.ForEachObject([&](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        if (auto* cv = o.Get<Canvas>(); cv && cv->IsEnabled()) _pending.push_back({cv->sortOrder, seq++, &o, cv});
    });
    SortPending();
    for (const Pending& p : _pending) {
        auto* cv = static_cast<Canvas*>(p.extra);
        _inSafeArea = cv->fitsSafeArea;
        AddUi(*p.object, ViewOf(cv->renderCamera.Get()), 1, true, nullptr);
    }
}

void DrawList::AddUi(SceneObject& o, const Affine& view, float alpha, bool touchable, const Affine* parentWorld) {
    if (!o.ActiveInHierarchy()) return;
    // Once a group stops touches, nothing deeper can turn them back on.
    if (auto* g = o.Group(); g && g->IsEnabled()) {
        alpha *= g->alpha;
        touchable = touchable && g->blocksTouches;
    }
    const Transform& t = o.transform;
    const Affine world = parentWorld ? t.WorldMatrixUnder(*parentWorld) : t.WorldMatrix();
    const bool drawable = o.DrawKinds() & (SceneObject::kImageKind | SceneObject::kTextKind);
    for (auto& c : o.Components()) {
        // Leaves only this loop; an object with nothing to draw must still pass its state to its
        // children.
        if (!drawable) break;
        if (!c->IsEnabled()) continue;
        auto* img = dynamic_cast<Image*>(c.get());
        auto* txt = img ? nullptr : dynamic_cast<Text*>(c.get());
        if (!img && !txt) continue;
        DrawItem item;
        item.object = &o;
        item.matrix = view * world;
        item.min = t.RectMin();
        item.size = t.RectSize();
        item.inSafeArea = _inSafeArea;
        if (img) {
            item.kind = img->sprite.empty() ? DrawItem::Kind::Fill : DrawItem::Kind::Sprite;
            item.sprite = &img->sprite;
            item.blend = img->blend;
            item.color = Multiply(img->color, img->tint, alpha);
            item.catchesTouches = touchable && img->catchesTouches && Touchable(o);
            item.coversScreen = img->coversScreen;
            item.coversWidth = img->coversWidth;
        } else {
            item.kind = DrawItem::Kind::Text;
            item.text = txt;
            item.blend = txt->blend;
            item.color = Multiply(txt->color, txt->tint, alpha);
            item.catchesTouches = touchable && txt->catchesTouches && Touchable(o);
        }
        _items.push_back(item);
    }
    // Children follow their parent's items, so they draw over it and are hit first.
    for (SceneObject* ch : o.Children()) AddUi(*ch, view, alpha, touchable, &world);
}

const DrawItem* DrawList::HitTest(Vec2 point) const {
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (!it->catchesTouches) continue;
        // Drawn over the whole screen, so touched anywhere, outside the layout too.
        if (it->coversScreen) return &*it;
        // Testing in the item's own space keeps the check right for rotated or scaled items. Edges
        // count as inside.
        Vec2 local = it->matrix.Inverse().Apply(point);
        if (local.x >= it->min.x && local.x <= it->min.x + it->size.x && local.y >= it->min.y &&
            local.y <= it->min.y + it->size.y)
            return &*it;
    }
    return nullptr;
}

}  // namespace ecto
