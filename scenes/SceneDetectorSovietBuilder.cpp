// "Scene_DetectorSoviet": the Soviet-style meter, a bakelite case with an enamel panel.
//
// Pieces at their places from assets/art/soviet/LAYOUT.md, in drawing order: the world sprites
// by sortingOrder (the Layer values below), then Canvas_Background (the dial's glass, over the
// needle) and Canvas_Buttons on top (the power toggle, the interval knob, the mode slider and
// the footer buttons). Every object the controller holds is named after its field. Kept free
// for the main scene: the top-left 140 x 140 (its sound button) and the bottom 150 units (the
// advertising banner).
#include <string>

#include "detectors/core/ButtonOnOff.h"
#include "detectors/models/ItemSovietDiod.h"
#include "detectors/models/ItemSovietKnob.h"
#include "detectors/models/SceneDeviceSoviet.h"
#include "detectors/models/SliderMoveHandler.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace ecto {

namespace {

constexpr int kLamps = 9;
constexpr Vec2 kDialCentre{0, 420};
constexpr Vec2 kAuraCentre{-320, -255};
constexpr float kMiddleRow = -255, kSliderRow = -470, kFooterRow = -715;
constexpr float kDetentSpacing = 220;  // the slider's three positions, from -220 to 220
constexpr float kKnobStart = 125;      // index straight up: a beep every 0.6 s

// World sprites, back to front.
enum Layer : int {
    kBackdrop = 0,
    kBody,
    kDial,
    kNeedle,
    kNeedleCap,
    kLampSocket,
    kLampGlow,
    kAuraFace,
    kAuraNeedle,
    kAuraCap,
};

enum CanvasOrder : int { kBackgroundCanvas = 0, kButtonsCanvas = 10 };

using kit::Indexed;
using kit::Named;

// Green for the low lamps, amber for the middle, red for the top three.
const char* LampColour(int i) {
    return i < 3 ? "soviet/lamp_glow_green" : i < 6 ? "soviet/lamp_glow_amber" : "soviet/lamp_glow_red";
}

void BuildDial(SceneBuild& b, SceneObject& panel, SceneDeviceSoviet& meter) {
    kit::MakeSprite(b, &panel,
                    {.name = "Background", .sprite = "soviet/background", .order = kBackdrop, .coversScreen = true});
    kit::MakeSprite(b, &panel, {.name = "Body", .sprite = "soviet/body", .at = {0, 105}, .order = kBody});
    kit::MakeSprite(b, &panel, {.name = "Dial", .sprite = "soviet/dial", .at = kDialCentre, .order = kDial});
    SceneObject& arrow =
        kit::MakeSprite(
            b, &panel,
            {.name = "Arrow", .sprite = "soviet/needle", .at = kDialCentre, .pivot = {0.5f, 0.2f}, .order = kNeedle})
            .Object();
    arrow.transform.SetLocalRotation(120);  // at rest: the scale's 0, 120 degrees left of up
    meter.Arrow = &arrow;
    kit::MakeSprite(b, &panel,
                    {.name = "NeedleCap", .sprite = "soviet/needle_cap", .at = kDialCentre, .order = kNeedleCap});
}

void BuildLamps(SceneBuild& b, SceneObject& panel, SceneDeviceSoviet& meter) {
    SceneObject& row = kit::MakeGroup(b, &panel, "Lamps", {0, -10});
    for (int i = 0; i < kLamps; ++i) {
        const Vec2 at{-400.0f + 100.0f * static_cast<float>(i), 0};
        SceneObject& lamp = kit::MakeGroup(b, &row, Indexed("arrayItemDiods", i), at);
        kit::MakeSprite(b, &lamp, {.name = "Socket", .sprite = "soviet/lamp_socket", .order = kLampSocket});
        ItemSovietDiod& diod = lamp.Add<ItemSovietDiod>();
        diod.Glow = &kit::MakeSprite(b, &lamp,
                                     {.name = "Glow",
                                      .sprite = LampColour(i),
                                      .order = kLampGlow,
                                      .color = Color::White(0),
                                      .blend = BlendMode::Additive});
        meter.arrayItemDiods.push_back(&diod);
    }
}

void BuildAuraGauge(SceneBuild& b, SceneObject& panel, SceneDeviceSoviet& meter) {
    kit::MakeSprite(b, &panel,
                    {.name = "AuraFace", .sprite = "soviet/aura_face", .at = kAuraCentre, .order = kAuraFace});
    meter.ArrowAura = &kit::MakeSprite(b, &panel,
                                       {.name = "ArrowAura",
                                        .sprite = "soviet/aura_needle",
                                        .at = kAuraCentre,
                                        .pivot = {0.5f, 0.15f},
                                        .order = kAuraNeedle})
                           .Object();
    kit::MakeSprite(b, &panel, {.name = "AuraCap", .sprite = "soviet/aura_cap", .at = kAuraCentre, .order = kAuraCap});
}

void BuildPower(SceneBuild& b, SceneObject& canvas, SceneDeviceSoviet& meter) {
    Button& power = kit::MakeFaceButton(b, canvas, {.name = "Button_On", .at = {0, kMiddleRow}, .faceRadius = 110});
    Image& passive =
        kit::MakeImage(b, power.Object(), {.name = "Image_Passive", .sprite = "soviet/toggle_off", .size = {200, 250}});
    Image& active = kit::MakeImage(
        b, power.Object(),
        {.name = "Image_Active", .sprite = "soviet/toggle_on", .size = {200, 250}, .color = Color::White(0)});
    power.targetGraphic = &passive;
    ButtonOnOff& onOff = power.Object().Add<ButtonOnOff>();
    onOff.Image_Passive = &passive;
    onOff.Image_Active = &active;
    meter.Button_On = &onOff;
    kit::BindTo(power, "Trigger_ButtonClick_OnOff", meter, &SceneDeviceSoviet::Trigger_ButtonClick_OnOff);
}

// The knob the user turns: the controller reads its angle as FakeRotator.
void BuildKnob(SceneBuild& b, SceneObject& canvas, SceneDeviceSoviet& meter) {
    Image& knob = kit::MakeImage(
        b, canvas, {.name = "FakeRotator", .sprite = "soviet/knob", .at = {320, kMiddleRow}, .size = {180, 180}});
    knob.catchesTouches = true;
    knob.Object().Add<ItemSovietKnob>();
    knob.Object().transform.SetRotation(kKnobStart);
    meter.FakeRotator = &knob.Object();
}

// The mode slider: the move handler goes on before the slider, so it sees the navigation moves
// and drags first (see SliderMoveHandler). The slot itself is engraved in the body.
void BuildModeSlider(SceneBuild& b, SceneObject& canvas, SceneDeviceSoviet& meter) {
    SceneObject& o = kit::MakeRect(b, canvas, "StateSlider", {0, kSliderRow}, {2 * kDetentSpacing, 130});
    Image& track = o.Add<Image>();
    track.color = Color::White(0);
    track.catchesTouches = true;
    o.Add<SliderMoveHandler>();
    Slider& slider = o.Add<Slider>();
    slider.minValue = 0;
    slider.maxValue = 2;
    slider.wholeNumbers = true;
    slider.SetValueWithoutNotify(1);
    slider.handle =
        &kit::MakeImage(b, o, {.name = "Handle", .sprite = "soviet/slider_handle", .size = {100, 112}}).Object();
    meter.StateSlider = &slider;
    kit::BindTo(slider, "Trigger_SliderChange", meter, &SceneDeviceSoviet::Trigger_SliderChange);
}

void BuildFooter(SceneBuild& b, SceneObject& canvas, SceneDeviceSoviet& meter) {
    auto footer = [&](std::string name, std::string sprite, float x, std::string handler,
                      void (SceneDeviceSoviet::*fn)()) {
        Button& button = kit::MakeFaceButton(b, canvas,
                                             {.name = std::move(name),
                                              .sprite = std::move(sprite),
                                              .at = {x, kFooterRow},
                                              .size = {150, 150},
                                              .faceRadius = 66});
        kit::BindTo(button, std::move(handler), meter, fn);
    };
    footer("Button_Rate", "ui/button_rate", -340, "Trigger_ClickButton_Rate",
           &SceneDeviceSoviet::Trigger_ClickButton_Rate);
    footer("Button_Shop", "ui/button_shop", 0, "Trigger_ClickButton_Shop",
           &SceneDeviceSoviet::Trigger_ClickButton_Shop);
    footer("Button_Share", "ui/button_share", 340, "Trigger_ClickButton_Share",
           &SceneDeviceSoviet::Trigger_ClickButton_Share);
}

}  // namespace

void BuildSceneDetectorSoviet(SceneBuild& b) {
    auto& meter = b.Create("Scene_DetectorSoviet").Add<SceneDeviceSoviet>();
    SceneObject& camera = kit::MakeCamera(b, "GO_Camera");
    meter.GO_Camera = &camera;
    SceneObject& panel = kit::MakeGroup(b, nullptr, "Panel");
    BuildDial(b, panel, meter);
    BuildLamps(b, panel, meter);
    BuildAuraGauge(b, panel, meter);

    SceneObject& background = kit::MakeCanvas(b, "Canvas_Background", kBackgroundCanvas, camera.Get<Camera>());
    meter.Canvas_Background = background.Get<Canvas>();
    kit::MakeImage(b, background, {.name = "Glass", .sprite = "soviet/glass", .at = kDialCentre, .size = {640, 640}});

    SceneObject& buttons = kit::MakeCanvas(b, "Canvas_Buttons", kButtonsCanvas, camera.Get<Camera>());
    meter.Canvas_Buttons = buttons.Get<Canvas>();
    BuildPower(b, buttons, meter);
    BuildKnob(b, buttons, meter);
    BuildModeSlider(b, buttons, meter);
    BuildFooter(b, buttons, meter);
}

}  // namespace ecto
