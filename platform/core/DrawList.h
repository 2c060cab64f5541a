#pragma once
// What one frame draws, in order: the world sprites of every loaded scene (by sorting order,
// then tree order), then each canvas (by sort order, then scene order) depth-first. Every item
// carries its final matrix (local rectangle units to reference units as the screen shows them),
// its colour with every opacity group above already multiplied in, and whether it catches
// touches. Drawing backends render it; the event system hit-tests it back to front.
// Built into reserved storage, so a steady frame allocates nothing.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Graphic.h"
#include "platform/core/Math.h"

namespace ecto {

class Engine;
class SceneObject;
class Text;
class Camera;

struct DrawItem {
    enum class Kind : unsigned char { Sprite, Fill, Text };
    Kind kind = Kind::Sprite;
    BlendMode blend = BlendMode::Alpha;
    bool catchesTouches = false;
    bool coversScreen = false;            // reaches every edge of the screen (Image / SpriteRenderer)
    bool coversWidth = false;             // reaches the screen's left and right edges (Image)
    bool inSafeArea = false;              // on a canvas that fits the safe area: clipped to it
    const std::string* sprite = nullptr;  // art path, for Sprite
    const Text* text = nullptr;           // for Text
    SceneObject* object = nullptr;
    Affine matrix{};     // local units to view (reference) units
    Vec2 min{}, size{};  // the local rectangle
    Color color{};
};

class DrawList {
public:
    // Size of a sprite's picture in pixels (= units); zero when unknown.
    using SpriteSizer = std::function<Vec2(const std::string& sprite)>;

    DrawList() { _items.reserve(1024); }
    void Build(Engine& engine, const SpriteSizer& sizer);
    const std::vector<DrawItem>& Items() const { return _items; }
    const Camera* MainCamera() const { return _mainCamera; }
    // The topmost item that catches touches at a point in reference units, or nullptr.
    const DrawItem* HitTest(Vec2 point) const;

private:
    void AddUi(SceneObject& o, const Affine& view, float alpha, bool touchable, const Affine* parentWorld);

    std::vector<DrawItem> _items;
    struct Pending {
        int order;
        size_t seq;
        SceneObject* object;
        void* extra;
    };
    std::vector<Pending> _pending;
    void SortPending();
    const Camera* _mainCamera = nullptr;
    bool _inSafeArea = false;  // the canvas being walked fits the safe area
};

}  // namespace ecto
