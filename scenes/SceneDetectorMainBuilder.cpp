// "Scene_DetectorMain", the default skin: the brass-and-glass EMF meter.
//
// The art is built once (BuildArt: every piece at its place from assets/art/emf/LAYOUT.md),
// then the controller that the setting "emf_model" names is put on the object
// "Scene_DetectorMain" and wired to it (WireServerTuned or WireClassic). Wiring names each
// object it uses after the field that holds it, so the automation driver and the tests find
// `_spriteArrow` or `Item_Arrow` by the name the code uses.
//
// Drawing: the world sprites go first, by sortingOrder (the Layer values below), then the
// canvases: Canvas_Background (the dial's glass, over the needle) and Canvas_Buttons on top.
// Kept free for the main scene: the top-left 140 x 140 (its sound button) and the bottom
// 150 units (the advertising banner).
#include <array>
#include <string>

#include "detectors/core/ButtonOnOff.h"
#include "detectors/core/DeviceAuraMain.h"
#include "detectors/core/ItemArrow.h"
#include "detectors/core/ItemDiod.h"
#include "detectors/core/ItemDiods.h"
#include "detectors/core/SceneDeviceMain.h"
#include "detectors/core/SceneDeviceMainNew.h"
#include "detectors/core/SceneDeviceMainNewNew.h"
#include "platform/config/Config.h"
#include "scenes/ActiveMirror.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace ecto {

namespace {

constexpr int kLeds = 5;

// World sprites, back to front.
enum Layer : int {
    kBackdrop = 0,
    kBody,
    kDial,
    kNeedle,
    kNeedleCap,
    kLedSocket,
    kLedOn,
    kLedGlow,
    kAuraFace,
    kAuraOn,
    kAuraGlow,
    kAuraNeedle,
};

enum CanvasOrder : int { kBackgroundCanvas = 0, kButtonsCanvas = 10 };

// The pieces a controller can be wired to.
struct EmfMeterArt {
    SceneObject* controller = nullptr;
    SceneObject* camera = nullptr;
    Canvas* background = nullptr;
    Canvas* buttons = nullptr;
    SceneObject* arrowPivot = nullptr;  // turned by the server-tuned meter
    SceneObject* needle = nullptr;      // the picture, +45 degrees on the pivot: upright at z 315
    SceneObject* ledRow = nullptr;
    std::array<SceneObject*, kLeds> leds{};
    std::array<SpriteRenderer*, kLeds> ledOn{}, ledGlow{};
    SceneObject* auraDisplay = nullptr;
    SceneObject* auraIdle = nullptr;
    SceneObject* auraOn = nullptr;
    SceneObject* auraGlow = nullptr;
    SceneObject* auraNeedle = nullptr;
    Button* power = nullptr;
    Image* powerPassive = nullptr;
    Image* powerActive = nullptr;
    Button* auraButton = nullptr;
    SceneObject* auraButtonGlow = nullptr;
    Button* rate = nullptr;
    Button* shop = nullptr;
    Button* share = nullptr;
    OpacityGroup* badge = nullptr;
};

using kit::Indexed;
using kit::Named;

// ---- the art ---------------------------------------------------------------------------------

void BuildDial(SceneBuild& b, SceneObject& meter, EmfMeterArt& art) {
    kit::MakeSprite(b, &meter,
                    {.name = "Background", .sprite = "emf/background", .order = kBackdrop, .coversScreen = true});
    kit::MakeSprite(b, &meter, {.name = "Body", .sprite = "emf/body", .at = {0, 100}, .order = kBody});
    kit::MakeSprite(b, &meter, {.name = "Dial", .sprite = "emf/dial", .at = {0, 450}, .order = kDial});
    art.arrowPivot = &kit::MakeGroup(b, &meter, "ArrowPivot", {0, 226});
    art.needle = &kit::MakeSprite(b, art.arrowPivot,
                                  {.name = "Needle", .sprite = "emf/needle", .pivot = {0.5f, 0.1f}, .order = kNeedle})
                      .Object();
    art.needle->transform.SetLocalRotation(45);
    kit::MakeSprite(b, &meter, {.name = "NeedleCap", .sprite = "emf/needle_cap", .at = {0, 226}, .order = kNeedleCap});
}

void BuildLeds(SceneBuild& b, SceneObject& meter, EmfMeterArt& art) {
    art.ledRow = &kit::MakeGroup(b, &meter, "Leds", {0, 65});
    for (int i = 0; i < kLeds; ++i) {
        const Vec2 at{-300.0f + 150.0f * static_cast<float>(i), 0};
        const std::string n = std::to_string(i);
        art.leds[i] = &kit::MakeSprite(b, art.ledRow,
                                       {.name = "Led" + n, .sprite = "emf/led_socket", .at = at, .order = kLedSocket})
                           .Object();
        art.ledOn[i] = &kit::MakeSprite(
            b, art.leds[i], {.name = "LedOn", .sprite = "emf/led_on_" + n, .order = kLedOn, .color = Color::White(0)});
        art.ledGlow[i] = &kit::MakeSprite(b, art.leds[i],
                                          {.name = "LedGlow",
                                           .sprite = "emf/led_glow_" + n,
                                           .order = kLedGlow,
                                           .color = Color::White(0),
                                           .blend = BlendMode::Additive});
    }
}

void BuildAuraDisplay(SceneBuild& b, SceneObject& meter, EmfMeterArt& art) {
    art.auraDisplay = &kit::MakeGroup(b, &meter, "AuraDisplay", {0, -160});
    SceneObject* display = art.auraDisplay;
    art.auraIdle =
        &kit::MakeSprite(b, display, {.name = "AuraIdle", .sprite = "emf/aura_idle", .order = kAuraFace}).Object();
    art.auraOn = &kit::MakeSprite(b, display, {.name = "AuraOn", .sprite = "emf/aura_on", .order = kAuraOn}).Object();
    art.auraGlow =
        &kit::MakeSprite(
             b, display,
             {.name = "AuraGlow", .sprite = "emf/aura_glow", .order = kAuraGlow, .blend = BlendMode::Additive})
             .Object();
    art.auraNeedle =
        &kit::MakeSprite(
             b, display,
             {.name = "AuraNeedle", .sprite = "emf/aura_needle", .pivot = {0.5f, 0.1f}, .order = kAuraNeedle})
             .Object();
    art.auraOn->SetActive(false);
    art.auraGlow->SetActive(false);
}

void BuildPowerAndAura(SceneBuild& b, SceneObject& canvas, EmfMeterArt& art) {
    art.power = &kit::MakeFaceButton(b, canvas, {.name = "Button_OnOff", .at = {0, -430}, .faceRadius = 96});
    SceneObject& power = art.power->Object();
    art.powerPassive =
        &kit::MakeImage(b, power, {.name = "Image_Passive", .sprite = "emf/power_passive", .size = {220, 220}});
    art.powerActive = &kit::MakeImage(
        b, power, {.name = "Image_Active", .sprite = "emf/power_active", .size = {220, 220}, .color = Color::White(0)});
    art.power->targetGraphic = art.powerPassive;

    art.auraButton = &kit::MakeFaceButton(
        b, canvas,
        {.name = "Button_Aura", .sprite = "emf/aura_button", .at = {300, -430}, .size = {170, 170}, .faceRadius = 64});
    art.auraButtonGlow = &kit::MakeImage(b, art.auraButton->Object(),
                                         {.name = "AuraButtonGlow",
                                          .sprite = "emf/aura_button_glow",
                                          .size = {170, 170},
                                          .blend = BlendMode::Additive})
                              .Object();
    art.auraButtonGlow->SetActive(false);
}

void BuildFooter(SceneBuild& b, SceneObject& canvas, EmfMeterArt& art) {
    auto footerButton = [&](std::string name, std::string sprite, float x) {
        return &kit::MakeFaceButton(b, canvas,
                                    {.name = std::move(name),
                                     .sprite = std::move(sprite),
                                     .at = {x, -715},
                                     .size = {150, 150},
                                     .faceRadius = 66});
    };
    art.rate = footerButton("Button_Sugest", "ui/button_rate", -340);
    art.shop = footerButton("Button_GoToShop", "ui/button_shop", 0);
    art.badge = &kit::MakeGroupFade(
        b, canvas, {.name = "CG_Notification", .at = {47, -668}, .size = {64, 64}, .blocksTouches = false});
    kit::MakeImage(b, art.badge->Object(), {.name = "Badge", .sprite = "ui/badge", .size = {64, 64}});
    art.share = footerButton("Button_Share", "ui/button_share", 340);
}

EmfMeterArt BuildArt(SceneBuild& b) {
    EmfMeterArt art;
    art.controller = &b.Create("Scene_DetectorMain");
    art.camera = &kit::MakeCamera(b, "GO_Camera");
    Camera* camera = art.camera->Get<Camera>();
    SceneObject& meter = kit::MakeGroup(b, nullptr, "Meter");
    BuildDial(b, meter, art);
    BuildLeds(b, meter, art);
    BuildAuraDisplay(b, meter, art);

    SceneObject& background = kit::MakeCanvas(b, "Canvas_Background", kBackgroundCanvas, camera);
    art.background = background.Get<Canvas>();
    kit::MakeImage(b, background, {.name = "Glass", .sprite = "emf/glass", .at = {0, 450}, .size = {800, 560}});

    SceneObject& buttons = kit::MakeCanvas(b, "Canvas_Buttons", kButtonsCanvas, camera);
    art.buttons = buttons.Get<Canvas>();
    BuildPowerAndAura(b, buttons, art);
    BuildFooter(b, buttons, art);
    return art;
}

// ---- wiring ----------------------------------------------------------------------------------

// What every EMF model shares: camera, canvases, badge, power button and the five handlers.
template <class Meter>
void WireShared(Meter& meter, EmfMeterArt& art) {
    meter.GO_Camera = art.camera;
    meter.Canvas_Background = art.background;
    meter.Canvas_Buttons = art.buttons;
    meter.CG_Notification = art.badge;
    ButtonOnOff& onOff = art.power->Object().Add<ButtonOnOff>();
    onOff.Image_Passive = art.powerPassive;
    onOff.Image_Active = art.powerActive;
    meter.Button_OnOff = &onOff;

    kit::BindTo(*art.power, "Trigget_Click_ButtonOnOff", meter, &Meter::Trigget_Click_ButtonOnOff);
    kit::BindTo(*art.auraButton, "Trigger_Click_ButtonAuraOnOff", meter, &Meter::Trigger_Click_ButtonAuraOnOff);
    kit::BindTo(*art.rate, "Trigget_Click_ButtonSugest", meter, &Meter::Trigget_Click_ButtonSugest);
    kit::BindTo(*art.share, "Trigget_Click_ButtonShare", meter, &Meter::Trigget_Click_ButtonShare);
    kit::BindTo(*art.shop, "Trigget_Click_ButtonGoToShop", meter, &Meter::Trigget_Click_ButtonGoToShop);
}

// The server-tuned meter turns the needle's pivot and the aura needle itself and lights the LED
// sprites directly. It switches only the aura button's glow, so the aura display lights with it.
void WireServerTuned(EmfMeterArt& art) {
    auto& meter = art.controller->Add<SceneDeviceMainNewNew>();
    WireShared(meter, art);
    meter._spriteArrow = &Named(*art.arrowPivot, "_spriteArrow");
    meter._spriteArrowSmall = &Named(*art.auraNeedle, "_spriteArrowSmall");
    meter._spriteButtonGlow = &Named(*art.auraButtonGlow, "_spriteButtonGlow");
    for (int i = 0; i < kLeds; ++i) {
        Named(art.ledOn[i]->Object(), Indexed("_arrayDiodeOn", i));
        Named(art.ledGlow[i]->Object(), Indexed("_arrayDiodeGlow", i));
        meter._arrayDiodeOn.push_back(art.ledOn[i]);
        meter._arrayDiodeGlow.push_back(art.ledGlow[i]);
    }
    auto& mirror = art.auraDisplay->Add<ActiveMirror>();
    mirror.source = art.auraButtonGlow;
    mirror.targets = {art.auraOn, art.auraGlow};
}

// The classic meters work through the widgets. Their needle angle is the picture's own z
// rotation, 0 straight up: rest (-50) at 45, full scale (+50) at -45, over the same dial.
template <class Model>
void WireClassic(EmfMeterArt& art) {
    auto& meter = art.controller->Add<Model>();
    WireShared(meter, art);

    ItemArrow& arrow = Named(*art.needle, "Item_Arrow").Add<ItemArrow>();
    arrow.angleMin = 45;
    arrow.angleMax = -45;
    arrow.angleDefault = 45;
    meter.Item_Arrow = &arrow;

    ItemDiods& row = Named(*art.ledRow, "Item_Diods").Add<ItemDiods>();
    for (int i = 0; i < kLeds; ++i) {
        ItemDiod& led = Named(*art.leds[i], Indexed("arrayDiods", i)).Add<ItemDiod>();
        Named(art.ledOn[i]->Object(), "SR_DiodActive");
        Named(art.ledGlow[i]->Object(), "SR_DiodGlow");
        led.SR_DiodActive = art.ledOn[i];
        led.SR_DiodGlow = art.ledGlow[i];
        row.arrayDiods.push_back(&led);
    }
    meter.Item_Diods = &row;

    DeviceAuraMain& aura = Named(*art.auraDisplay, "Item_DeviceAura").Add<DeviceAuraMain>();
    aura.Image_On = &Named(*art.auraOn, "Image_On");
    aura.Image_Idle = &Named(*art.auraIdle, "Image_Idle");
    aura.Sprite_Glow = &Named(*art.auraGlow, "Sprite_Glow");
    aura.TR_Arrow = &Named(*art.auraNeedle, "TR_Arrow");
    meter.Item_DeviceAura = &aura;

    // These models switch the aura display; the button's glow follows it.
    auto& mirror = art.auraButton->Object().Add<ActiveMirror>();
    mirror.source = art.auraOn;
    mirror.targets = {art.auraButtonGlow};
}

}  // namespace

void BuildSceneDetectorMain(SceneBuild& b) {
    EmfMeterArt art = BuildArt(b);
    const std::string model = b.GetEngine().GetConfig().GetString("emf_model");
    if (model == "SceneDeviceMain")
        WireClassic<SceneDeviceMain>(art);
    else if (model == "SceneDeviceMainNew")
        WireClassic<SceneDeviceMainNew>(art);
    else
        WireServerTuned(art);
}

}  // namespace ecto
