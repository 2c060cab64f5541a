#pragma once
// The scene author's kit: short functions that make the objects a scene is built from, so a
// builder reads like the scene (objects in drawing order, each with its art and placement).
// Anything with more than a name and a place is described by a definition struct, written with
// designated initialisers so every number says what it is:
//
//   SceneObject& canvas = kit::MakeCanvas(b, "Canvas_Buttons", 10, camera);
//   Button& power = kit::MakeFaceButton(b, canvas, {.name = "Button_OnOff", .sprite = "emf/power",
//                                                   .at = {0, -430}, .size = {220, 220}, .faceRadius = 96});
//   kit::BindTo(power, "Trigget_Click_ButtonOnOff", meter, &SceneDeviceMainNewNew::Trigget_Click_ButtonOnOff);
//   kit::MakeSprite(b, &dial, {.name = "Needle", .sprite = "emf/needle", .pivot = {0.5f, 0.1f}, .order = 3});
//   meter._arrayDiodeOn.push_back(&kit::Named(led, kit::Indexed("_arrayDiodeOn", i)));
//
// Positions are reference units (the portrait layout is 1080 x 1920, origin at the centre,
// y up); UI positions are relative to the parent's centre. Sprites take their picture's own
// size. Every binding goes through BindTo, which holds its target weakly: a button that
// outlives its target (a detector scene unloading under a press) does nothing.
#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Image.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Slider.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"
#include "platform/core/TouchArea.h"

namespace ecto::kit {

// ---- naming: objects a controller's field holds carry the field's name, so the automation
// driver and the tests find `_spriteArrow` or `arrayDiods[3]` by the name the code uses.

SceneObject& Named(SceneObject& object, std::string name);
// Renames the component's object; gives back the component.
template <class C>
requires std::derived_from<C, Component> C& Named(C& component, std::string name) {
    Named(component.Object(), std::move(name));
    return component;
}
// The name of element `i` of an array field: Indexed("_arrayDiodeOn", 2) is "_arrayDiodeOn[2]".
std::string Indexed(std::string_view field, int i);

// ---- binding

// Binds a button to a handler of a component, under the handler's name, holding the component
// weakly.
// The method may be the target's own or one it inherits (`DeviceBase`'s, say).
template <class T, class Base>
requires std::derived_from<T, Base>
void BindTo(Button& button, std::string handler, T& target, void (Base::*method)()) {
    button.Bind(std::move(handler), [ref = Ref<T>(&target), method] {
        if (T* t = ref.Get()) (t->*method)();
    });
}
// The same for a handler that needs more than the call: `fn(target)` runs while the target lives.
// What else it touches it must hold by Ref as well.
template <class T, class F>
requires std::invocable<F&, T&>
void BindTo(Button& button, std::string handler, T& target, F fn) {
    button.Bind(std::move(handler), [ref = Ref<T>(&target), fn = std::move(fn)]() mutable {
        if (T* t = ref.Get()) fn(*t);
    });
}
// A slider's value changes, under the handler's name; the handler reads the slider itself.
template <class T, class Base>
requires std::derived_from<T, Base>
void BindTo(Slider& slider, std::string handler, T& target, void (Base::*method)()) {
    slider.onValueChanged.Subscribe(
        static_cast<const void*>(&slider),
        [ref = Ref<T>(&target), method](float) {
            if (T* t = ref.Get()) (t->*method)();
        },
        std::move(handler));
}

// A touch area's pointer down or up (a swipe's two ends), under the handler's name, held weakly.
template <class T, class Base>
requires std::derived_from<T, Base>
void BindDownTo(TouchArea& area, std::string handler, T& target, void (Base::*method)()) {
    area.BindDown(std::move(handler), [ref = Ref<T>(&target), method] {
        if (T* t = ref.Get()) (t->*method)();
    });
}
template <class T, class Base>
requires std::derived_from<T, Base>
void BindUpTo(TouchArea& area, std::string handler, T& target, void (Base::*method)()) {
    area.BindUp(std::move(handler), [ref = Ref<T>(&target), method] {
        if (T* t = ref.Get()) (t->*method)();
    });
}

// ---- objects

// An empty object (a group), optionally under a parent, at a local position.
SceneObject& MakeGroup(SceneBuild& b, SceneObject* parent, std::string name, Vec2 at = {});

SceneObject& MakeCamera(SceneBuild& b, std::string name, Color background = {0.02f, 0.03f, 0.04f, 1});

// A full-screen canvas drawn in sortOrder (higher on top).
SceneObject& MakeCanvas(SceneBuild& b, std::string name, int sortOrder, Camera* camera = nullptr);

// A UI rectangle centred on `at` with `size`.
SceneObject& MakeRect(SceneBuild& b, SceneObject& parent, std::string name, Vec2 at, Vec2 size);
// A UI rectangle stretched over the whole parent.
SceneObject& MakeStretched(SceneBuild& b, SceneObject& parent, std::string name);

struct AnchoredDef {
    std::string name{};
    Vec2 anchor{0.5f, 0.5f};  // the point of the parent it hangs from: 0,0 bottom-left .. 1,1 top-right
    Vec2 pivot{0.5f, 0.5f};   // its own point placed there
    Vec2 at{};                // offset from the anchor
    Vec2 size{};
};
SceneObject& MakeAnchored(SceneBuild& b, SceneObject& parent, const AnchoredDef& def);

// A world sprite (drawn under the camera, before every canvas), lower `order` first.
struct SpriteDef {
    std::string name{};
    std::string sprite{};
    Vec2 at{};
    Vec2 pivot{0.5f, 0.5f};
    int order = 0;
    Color color{};
    BlendMode blend = BlendMode::Alpha;
    bool coversScreen = false;  // a backdrop: reaches every edge of a screen of any shape
};
SpriteRenderer& MakeSprite(SceneBuild& b, SceneObject* parent, SpriteDef def);

// A UI picture. An empty sprite draws a plain rectangle of the colour. It lets touches through.
struct ImageDef {
    std::string name{};
    std::string sprite{};
    Vec2 at{};
    Vec2 size{};
    Color color{};
    BlendMode blend = BlendMode::Alpha;
};
Image& MakeImage(SceneBuild& b, SceneObject& parent, ImageDef def);

struct TextDef {
    std::string name{};
    std::string text{};
    Vec2 at{};
    Vec2 size{};
    float fontSize = 48;
    Color color{};
    bool bold = false;
    TextAlign align = TextAlign::Center;
};
Text& MakeText(SceneBuild& b, SceneObject& parent, TextDef def);

// A picture that is a button; the button tints its picture while pressed.
struct ButtonDef {
    std::string name{};
    std::string sprite{};
    Vec2 at{};
    Vec2 size{};
};
Button& MakeButton(SceneBuild& b, SceneObject& parent, ButtonDef def);

// A round button whose touch area is its face: a clear square of 2 x faceRadius catches the
// touches and the picture (shadow and glow included, `size`) is drawn on a child named
// "Picture", which the press tints. With an empty sprite there is no picture: add the looks as
// children.
struct FaceButtonDef {
    std::string name{};
    std::string sprite{};
    Vec2 at{};
    Vec2 size{};  // the picture's
    float faceRadius = 0;
};
Button& MakeFaceButton(SceneBuild& b, SceneObject& parent, FaceButtonDef def);

// A UI group whose opacity applies to everything under it.
struct FadeDef {
    std::string name{};
    Vec2 at{};
    Vec2 size{};
    float alpha = 1;
    bool blocksTouches = true;
};
OpacityGroup& MakeGroupFade(SceneBuild& b, SceneObject& parent, const FadeDef& def);

// A horizontal slider: its track picture over the whole rectangle, which takes the touches and
// drags, and a handle child (named "Handle") that the slider moves to show the value.
struct SliderDef {
    std::string name{};
    std::string track{};   // picture of the track; empty: none
    std::string handle{};  // picture of the handle
    Vec2 at{};
    Vec2 size{};
    Vec2 handleSize{};
    float min = 0, max = 1;
    bool wholeNumbers = false;
    float value = 0;
};
Slider& MakeSlider(SceneBuild& b, SceneObject& parent, SliderDef def);

}  // namespace ecto::kit
