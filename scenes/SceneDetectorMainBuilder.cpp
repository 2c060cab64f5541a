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

SceneObject& Named(SceneObject& o, std::string name) {
    o.SetName(std::move(name));
    return o;
}

std::string Indexed(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// ---- the art ---------------------------------------------------------------------------------

void BuildDial(SceneBuild& b, SceneObject& meter, EmfMeterArt& art) {
    kit::MakeSprite(b, &meter, "Background", "emf/background", {0, 0}, {0.5f, 0.5f}, kBackdrop);
    kit::MakeSprite(b, &meter, "Body", "emf/body", {0, 100}, {0.5f, 0.5f}, kBody);
    kit::MakeSprite(b, &meter, "Dial", "emf/dial", {0, 450}, {0.5f, 0.5f}, kDial);
    art.arrowPivot = &kit::MakeGroup(b, &meter, "ArrowPivot", {0, 226});
    SpriteRenderer& needle = kit::MakeSprite(b, art.arrowPivot, "Needle", "emf/needle", {0, 0}, {0.5f, 0.1f}, kNeedle);
    art.needle = &needle.Object();
    art.needle->transform.SetLocalRotation(45);
    kit::MakeSprite(b, &meter, "NeedleCap", "emf/needle_cap", {0, 226}, {0.5f, 0.5f}, kNeedleCap);
}

void BuildLeds(SceneBuild& b, SceneObject& meter, EmfMeterArt& art) {
    art.ledRow = &kit::MakeGroup(b, &meter, "Leds", {0, 65});
    for (int i = 0; i < kLeds; ++i) {
        const Vec2 at{-300.0f + 150.0f * static_cast<float>(i), 0};
        const std::string n = std::to_string(i);
        SpriteRenderer& socket =
            kit::MakeSprite(b, art.ledRow, "Led" + n, "emf/led_socket", at, {0.5f, 0.5f}, kLedSocket);
        art.leds[i] = &socket.Object();
        art.ledOn[i] =
            &kit::MakeSprite(b, art.leds[i], "LedOn", "emf/led_on_" + n, {}, {0.5f, 0.5f}, kLedOn, Color::White(0));
        art.ledGlow[i] = &kit::MakeSprite(b, art.leds[i], "LedGlow", "emf/led_glow_" + n, {}, {0.5f, 0.5f}, kLedGlow,
                                          Color::White(0));
        art.ledGlow[i]->blend = BlendMode::Additive;
    }
}

void BuildAuraDisplay(SceneBuild& b, SceneObject& meter, EmfMeterArt& art) {
    art.auraDisplay = &kit::MakeGroup(b, &meter, "AuraDisplay", {0, -160});
    art.auraIdle =
        &kit::MakeSprite(b, art.auraDisplay, "AuraIdle", "emf/aura_idle", {}, {0.5f, 0.5f}, kAuraFace).Object();
    art.auraOn = &kit::MakeSprite(b, art.auraDisplay, "AuraOn", "emf/aura_on", {}, {0.5f, 0.5f}, kAuraOn).Object();
    SpriteRenderer& glow =
        kit::MakeSprite(b, art.auraDisplay, "AuraGlow", "emf/aura_glow", {}, {0.5f, 0.5f}, kAuraGlow);
    glow.blend = BlendMode::Additive;
    art.auraGlow = &glow.Object();
    art.auraNeedle =
        &kit::MakeSprite(b, art.auraDisplay, "AuraNeedle", "emf/aura_needle", {}, {0.5f, 0.1f}, kAuraNeedle).Object();
    art.auraOn->SetActive(false);
    art.auraGlow->SetActive(false);
}

void BuildPowerAndAura(SceneBuild& b, SceneObject& canvas, EmfMeterArt& art) {
    art.power = &kit::MakeFaceButton(b, canvas, "Button_OnOff", "", {0, -430}, {220, 220}, 96);
    SceneObject& power = art.power->Object();
    art.powerPassive = &kit::MakeImage(b, power, "Image_Passive", "emf/power_passive", {}, {220, 220});
    art.powerActive = &kit::MakeImage(b, power, "Image_Active", "emf/power_active", {}, {220, 220}, Color::White(0));
    art.power->targetGraphic = art.powerPassive;

    art.auraButton = &kit::MakeFaceButton(b, canvas, "Button_Aura", "emf/aura_button", {300, -430}, {170, 170}, 64);
    Image& glow = kit::MakeImage(b, art.auraButton->Object(), "AuraButtonGlow", "emf/aura_button_glow", {}, {170, 170});
    glow.blend = BlendMode::Additive;
    art.auraButtonGlow = &glow.Object();
    art.auraButtonGlow->SetActive(false);
}

void BuildFooter(SceneBuild& b, SceneObject& canvas, EmfMeterArt& art) {
    art.rate = &kit::MakeFaceButton(b, canvas, "Button_Sugest", "ui/button_rate", {-340, -715}, {150, 150}, 66);
    art.shop = &kit::MakeFaceButton(b, canvas, "Button_GoToShop", "ui/button_shop", {0, -715}, {150, 150}, 66);
    art.badge = &kit::MakeGroupFade(b, canvas, "CG_Notification", {47, -668}, {64, 64});
    art.badge->blocksTouches = false;
    kit::MakeImage(b, art.badge->Object(), "Badge", "ui/badge", {}, {64, 64});
    art.share = &kit::MakeFaceButton(b, canvas, "Button_Share", "ui/button_share", {340, -715}, {150, 150}, 66);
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
    kit::MakeImage(b, background, "Glass", "emf/glass", {0, 450}, {800, 560});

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

    Ref<Meter> m = &meter;
    art.power->Bind("Trigget_Click_ButtonOnOff", [m] {
        if (m) m->Trigget_Click_ButtonOnOff();
    });
    art.auraButton->Bind("Trigger_Click_ButtonAuraOnOff", [m] {
        if (m) m->Trigger_Click_ButtonAuraOnOff();
    });
    art.rate->Bind("Trigget_Click_ButtonSugest", [m] {
        if (m) m->Trigget_Click_ButtonSugest();
    });
    art.share->Bind("Trigget_Click_ButtonShare", [m] {
        if (m) m->Trigget_Click_ButtonShare();
    });
    art.shop->Bind("Trigget_Click_ButtonGoToShop", [m] {
        if (m) m->Trigget_Click_ButtonGoToShop();
    });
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
