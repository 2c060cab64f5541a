/*
 * Turns definition structs into scene objects: each function creates an object through the
 * SceneBuild, places it, adds its component and copies the remaining settings onto it. World
 * pieces go through MakeGroup for a plain local position, while pictures, texts, buttons, fades
 * and sliders go through MakeRect for a UI rectangle. The returned reference lets the caller
 * finish the wiring, such as setting a controller's field or binding a handler.
 */
#include "scenes/SceneKit.h"

namespace ecto::kit {

SceneObject& Named(SceneObject& object, std::string name) {
    object.SetName(std::move(name));
    return object;
}

// The view is copied into a string first because operator+ does not join a string_view to a
// literal before C++26.
std::string Indexed(std::string_view field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// A null parent makes a root object. Otherwise the position adds to the parent's: a lamp at {-400,
// 0} in a row at {0, -10} sits at {-400, -10} in the row's parent.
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
    // The canvas is created without a parent, so it has no rectangle to take a size from and is
    // given the reference size.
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

SceneObject& MakeStretched(SceneBuild& b, SceneObject& parent, std::string name) {
    SceneObject& o = b.Create(std::move(name), &parent);
    o.transform.MakeRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    return o;
}

SceneObject& MakeAnchored(SceneBuild& b, SceneObject& parent, const AnchoredDef& def) {
    SceneObject& o = b.Create(def.name, &parent);
    // Both anchors are the same point, so the size stays def.size whatever the parent's size.
    o.transform.MakeRect({.anchorMin = def.anchor,
                          .anchorMax = def.anchor,
                          .pivot = def.pivot,
                          .anchoredPosition = def.at,
                          .sizeDelta = def.size});
    return o;
}

SpriteRenderer& MakeSprite(SceneBuild& b, SceneObject* parent, SpriteDef def) {
    SceneObject& o = MakeGroup(b, parent, std::move(def.name), def.at);
    SpriteRenderer& sr = o.Add<SpriteRenderer>(std::move(def.sprite), def.pivot);
    sr.sortingOrder = def.order;
    sr.color = def.color;
    sr.blend = def.blend;
    sr.coversScreen = def.coversScreen;
    return sr;
}

Image& MakeImage(SceneBuild& b, SceneObject& parent, ImageDef def) {
    Image& img = MakeRect(b, parent, std::move(def.name), def.at, def.size).Add<Image>(std::move(def.sprite));
    img.color = def.color;
    img.blend = def.blend;
    // Off so that a picture laid over a button does not take its presses; a caller that wants
    // touches turns it on afterwards, as BuildKnob does.
    img.catchesTouches = false;
    return img;
}

Text& MakeText(SceneBuild& b, SceneObject& parent, TextDef def) {
    Text& t = MakeRect(b, parent, std::move(def.name), def.at, def.size).Add<Text>(std::move(def.text), def.fontSize);
    t.color = def.color;
    t.bold = def.bold;
    t.align = def.align;
    return t;
}

Button& MakeButton(SceneBuild& b, SceneObject& parent, ButtonDef def) {
    SceneObject& o = MakeRect(b, parent, std::move(def.name), def.at, def.size);
    Image& img = o.Add<Image>(std::move(def.sprite));
    img.catchesTouches = true;
    Button& btn = o.Add<Button>();
    btn.targetGraphic = &img;
    return btn;
}

Button& MakeFaceButton(SceneBuild& b, SceneObject& parent, FaceButtonDef def) {
    // The side is the face's diameter: a faceRadius of 110 gives a 220 x 220 touch square,
    // whatever def.size is.
    SceneObject& o = MakeRect(b, parent, std::move(def.name), def.at, {2 * def.faceRadius, 2 * def.faceRadius});
    Image& hit = o.Add<Image>();
    hit.color = Color::White(0);
    hit.catchesTouches = true;
    Button& btn = o.Add<Button>();
    // Without a sprite targetGraphic is not set here and def.size goes unused; BuildPower then
    // assigns its own image.
    if (!def.sprite.empty())
        btn.targetGraphic = &MakeImage(b, o, {.name = "Picture", .sprite = std::move(def.sprite), .size = def.size});
    return btn;
}

OpacityGroup& MakeGroupFade(SceneBuild& b, SceneObject& parent, const FadeDef& def) {
    OpacityGroup& g = MakeRect(b, parent, def.name, def.at, def.size).Add<OpacityGroup>();
    g.alpha = def.alpha;
    g.blocksTouches = def.blocksTouches;
    return g;
}

Slider& MakeSlider(SceneBuild& b, SceneObject& parent, SliderDef def) {
    SceneObject& o = MakeRect(b, parent, std::move(def.name), def.at, def.size);
    // The track takes the touches (a clear one when there is no picture); the handle lets them through.
    Image& track = o.Add<Image>(def.track);
    track.catchesTouches = true;
    // This test is why def.track is copied into the Image above, not moved like the other strings.
    if (def.track.empty()) track.color = Color::White(0);
    Slider& slider = o.Add<Slider>();
    slider.minValue = def.min;
    slider.maxValue = def.max;
    slider.wholeNumbers = def.wholeNumbers;
    // Set after the range and whole-number mode, so the starting value meets the final limits.
    slider.SetValueWithoutNotify(def.value);
    slider.handle =
        &MakeImage(b, o, {.name = "Handle", .sprite = std::move(def.handle), .size = def.handleSize}).Object();
    return slider;
}

}  // namespace ecto::kit
