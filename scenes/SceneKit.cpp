#include "scenes/SceneKit.h"

namespace ecto::kit {

SceneObject& MakeGroup(SceneBuild& b, SceneObject* parent, std::string name, Vec2 at) {
    SceneObject& o = b.Create(std::move(name), parent);
    o.transform.SetLocalPosition(at);
    return o;
}

SceneObject& MakeCamera(SceneBuild& b, std::string name, Color background) {
    SceneObject& o = b.Create(std::move(name));
    o.Add<Camera>().background = background;
    return o;
}

SceneObject& MakeCanvas(SceneBuild& b, std::string name, int sortOrder, Camera* camera) {
    SceneObject& o = b.Create(std::move(name));
    o.transform.MakeRect({});
    o.transform.SetRootSize({Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    Canvas& c = o.Add<Canvas>();
    c.sortOrder = sortOrder;
    c.renderCamera = camera;
    return o;
}

SceneObject& MakeRect(SceneBuild& b, SceneObject& parent, std::string name, Vec2 at, Vec2 size) {
    SceneObject& o = b.Create(std::move(name), &parent);
    o.transform.MakeRect({.anchoredPosition = at, .sizeDelta = size});
    return o;
}

SceneObject& MakeAnchored(SceneBuild& b, SceneObject& parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 at,
                          Vec2 size) {
    SceneObject& o = b.Create(std::move(name), &parent);
    o.transform.MakeRect(
        {.anchorMin = anchor, .anchorMax = anchor, .pivot = pivot, .anchoredPosition = at, .sizeDelta = size});
    return o;
}

SceneObject& MakeStretched(SceneBuild& b, SceneObject& parent, std::string name) {
    SceneObject& o = b.Create(std::move(name), &parent);
    o.transform.MakeRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    return o;
}

Image& MakeImage(SceneBuild& b, SceneObject& parent, std::string name, std::string sprite, Vec2 at, Vec2 size,
                 Color color) {
    Image& img = MakeRect(b, parent, std::move(name), at, size).Add<Image>(std::move(sprite));
    img.color = color;
    img.catchesTouches = false;
    return img;
}

Text& MakeText(SceneBuild& b, SceneObject& parent, std::string name, std::string text, Vec2 at, Vec2 size,
               float fontSize, Color color) {
    Text& t = MakeRect(b, parent, std::move(name), at, size).Add<Text>(std::move(text), fontSize);
    t.color = color;
    return t;
}

Button& MakeButton(SceneBuild& b, SceneObject& parent, std::string name, std::string sprite, Vec2 at, Vec2 size) {
    SceneObject& o = MakeRect(b, parent, std::move(name), at, size);
    Image& img = o.Add<Image>(std::move(sprite));
    img.catchesTouches = true;
    Button& btn = o.Add<Button>();
    btn.targetGraphic = &img;
    return btn;
}

Button& MakeFaceButton(SceneBuild& b, SceneObject& parent, std::string name, std::string sprite, Vec2 at,
                       Vec2 pictureSize, float faceRadius) {
    SceneObject& o = MakeRect(b, parent, std::move(name), at, {2 * faceRadius, 2 * faceRadius});
    Image& hit = o.Add<Image>();
    hit.color = Color::White(0);
    hit.catchesTouches = true;
    Button& btn = o.Add<Button>();
    if (!sprite.empty()) btn.targetGraphic = &MakeImage(b, o, "Picture", std::move(sprite), {}, pictureSize);
    return btn;
}

OpacityGroup& MakeGroupFade(SceneBuild& b, SceneObject& parent, std::string name, Vec2 at, Vec2 size, float alpha) {
    OpacityGroup& g = MakeRect(b, parent, std::move(name), at, size).Add<OpacityGroup>();
    g.alpha = alpha;
    return g;
}

SpriteRenderer& MakeSprite(SceneBuild& b, SceneObject* parent, std::string name, std::string sprite, Vec2 at,
                           Vec2 pivot, int sortingOrder, Color color) {
    SceneObject& o = MakeGroup(b, parent, std::move(name), at);
    SpriteRenderer& sr = o.Add<SpriteRenderer>(std::move(sprite), pivot);
    sr.sortingOrder = sortingOrder;
    sr.color = color;
    return sr;
}

}  // namespace ecto::kit
