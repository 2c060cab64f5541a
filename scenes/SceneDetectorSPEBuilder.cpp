// "Scene_DetectorSPE": the two-winged sci-fi scanner.
//
// Every piece stands where assets/art/spe/LAYOUT.md puts it. The wings are world sprites on
// objects placed at their hinges, so turning an object about z opens its wing; each wing's
// LEDs are children of its object and turn with it. The radar, the lamps and the mode knob
// are UI on Canvas_Background, drawn over the world sprites; the swipe area and the buttons
// are on Canvas_Buttons, the swipe area first so every button lies above it. Objects wired
// to a field carry the field's name (list entries `arrayDiods[3]`, `_arrayGreenLights[0]`),
// the handles of the automation driver and the tests.
// Kept free for the main scene: the top-left 140 x 140 (its sound button) and the bottom
// 150 units (the advertising banner).
#include <array>
#include <string>

#include "detectors/core/ItemBulb.h"
#include "detectors/core/ItemDiod.h"
#include "detectors/models/ItemDot.h"
#include "detectors/models/ItemWing.h"
#include "detectors/models/ItemWings.h"
#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/TouchArea.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace ecto {

namespace {

constexpr int kWingLeds = 6;
constexpr float kHingeX = 262, kHingeY = 700;
constexpr float kFirstLedBelowHinge = 62, kLedPitch = 42;
constexpr Vec2 kRadarAt{0, 500};
constexpr float kRadarSize = 400;

// World sprites, back to front.
enum Layer : int { kBackdrop = 0, kBody, kWing, kLedSocket, kLedOn, kLedGlow, kHinge };
enum CanvasOrder : int { kBackgroundCanvas = 0, kButtonsCanvas = 10 };

std::string Indexed(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// ---- world: backdrop, body, wings --------------------------------------------------------------

ItemWing& BuildWing(SceneBuild& b, SceneObject& scanner, const char* name, float side) {
    SceneObject& hinge = kit::MakeGroup(b, &scanner, name, {side * kHingeX, kHingeY});
    const std::string art = side < 0 ? "spe/wing_left" : "spe/wing_right";
    kit::MakeSprite(b, &hinge, "Wing", art, {}, {0.5f, 0.92f}, kWing);
    ItemWing& wing = hinge.Add<ItemWing>();
    for (int i = 0; i < kWingLeds; ++i) {
        const Vec2 at{0, -kFirstLedBelowHinge - kLedPitch * static_cast<float>(i)};
        SceneObject& socket =
            kit::MakeSprite(b, &hinge, Indexed("arrayDiods", i), "spe/wing_led_socket", at, {0.5f, 0.5f}, kLedSocket)
                .Object();
        ItemDiod& led = socket.Add<ItemDiod>();
        led.SR_DiodActive =
            &kit::MakeSprite(b, &socket, "SR_DiodActive", "spe/wing_led_on", {}, {0.5f, 0.5f}, kLedOn, Color::White(0));
        SpriteRenderer& glow = kit::MakeSprite(b, &socket, "SR_DiodGlow", "spe/wing_led_glow", {}, {0.5f, 0.5f},
                                               kLedGlow, Color::White(0));
        glow.blend = BlendMode::Additive;
        led.SR_DiodGlow = &glow;
        wing.arrayDiods.push_back(&led);
    }
    return wing;
}

ItemWings& BuildWings(SceneBuild& b, SceneObject& scanner) {
    SceneObject& pair = kit::MakeGroup(b, &scanner, "Item_Wings");
    ItemWings& wings = pair.Add<ItemWings>();
    wings.ItemWing_Left = &BuildWing(b, pair, "ItemWing_Left", -1);
    wings.ItemWing_Right = &BuildWing(b, pair, "ItemWing_Right", 1);
    for (float side : {-1.0f, 1.0f})
        kit::MakeSprite(b, &pair, side < 0 ? "HingeLeft" : "HingeRight", "spe/hinge", {side * kHingeX, kHingeY},
                        {0.5f, 0.5f}, kHinge);
    return wings;
}

// ---- Canvas_Background: radar, lamps, knob -----------------------------------------------------

ItemDot& BuildRadar(SceneBuild& b, SceneObject& canvas) {
    SceneObject& radar = kit::MakeRect(b, canvas, "Item_Dot", kRadarAt, {kRadarSize, kRadarSize});
    kit::MakeImage(b, radar, "RadarFace", "spe/radar", {}, {kRadarSize, kRadarSize});
    ItemDot& dot = radar.Add<ItemDot>();
    dot._spriteGreenLight = &kit::MakeImage(b, radar, "_spriteGreenLight", "spe/radar_pip", {}, {28, 28}).Object();
    dot.Image_DotMain = &kit::MakeImage(b, radar, "Image_DotMain", "spe/dot_main", {}, {120, 120}, Color::White(0));
    dot.Image_DotMain->blend = BlendMode::Additive;
    // Drawn tail first, so the head lies on top; they start where mode 1's path begins.
    dot._arrayGreenLights.resize(ItemDot::kTracerLights);
    for (int i = ItemDot::kTracerLights - 1; i >= 0; --i) {
        const char* art = i == 0 ? "spe/tracer_head" : "spe/tracer_tail";
        Image& light = kit::MakeImage(b, radar, Indexed("_arrayGreenLights", i), art, {125, 80}, {56, 56},
                                      Color::White(i == 0   ? 1.0f
                                                   : i == 1 ? 0.75f
                                                            : 0.45f));
        light.blend = BlendMode::Additive;
        dot._arrayGreenLights[i] = &light.Object();
    }
    kit::MakeImage(b, radar, "RadarGlass", "spe/radar_glass", {}, {kRadarSize, kRadarSize});
    return dot;
}

ItemBulb& BuildLamp(SceneBuild& b, SceneObject& canvas, const char* field, const std::string& lit, Vec2 at,
                    float size) {
    SceneObject& lamp = kit::MakeRect(b, canvas, field, at, {size, size});
    ItemBulb& bulb = lamp.Add<ItemBulb>();
    bulb.GO_Off = &kit::MakeImage(b, lamp, "GO_Off", "spe/lamp_off", {}, {size, size}).Object();
    bulb.GO_On = &kit::MakeImage(b, lamp, "GO_On", lit, {}, {size, size}).Object();
    bulb.GO_On->SetActive(false);
    return bulb;
}

// ---- Canvas_Buttons ----------------------------------------------------------------------------

Button& BuildPower(SceneBuild& b, SceneObject& canvas) {
    Button& power = kit::MakeFaceButton(b, canvas, "Button_OnOff", "spe/power", {0, -372}, {230, 230}, 96);
    return power;
}

struct ScannerArt {
    SceneDeviceSPE* scanner = nullptr;
    TouchArea* swipe = nullptr;
    Button *power = nullptr, *wide = nullptr, *narrow = nullptr, *rate = nullptr, *shop = nullptr, *share = nullptr;
};

void BuildButtons(SceneBuild& b, SceneObject& canvas, ScannerArt& art) {
    SceneObject& swipe = kit::MakeRect(b, canvas, "SwipeArea", {0, 400}, {640, 660});
    Image& hit = swipe.Add<Image>();
    hit.color = Color::White(0);
    art.swipe = &swipe.Add<TouchArea>();
    art.wide = &kit::MakeFaceButton(b, canvas, "Button_Wings1", "spe/button_wide", {-200, -150}, {190, 190}, 76);
    art.narrow = &kit::MakeFaceButton(b, canvas, "Button_Wings2", "spe/button_narrow", {200, -150}, {190, 190}, 76);
    art.power = &BuildPower(b, canvas);
    art.rate = &kit::MakeFaceButton(b, canvas, "Button_Rate", "spe/button_rate", {-340, -715}, {150, 150}, 66);
    art.shop = &kit::MakeFaceButton(b, canvas, "Button_Shop", "spe/button_shop", {0, -715}, {150, 150}, 66);
    art.share = &kit::MakeFaceButton(b, canvas, "Button_Share", "spe/button_share", {340, -715}, {150, 150}, 66);
}

void Bind(ScannerArt& art) {
    Ref<SceneDeviceSPE> s = art.scanner;
    auto call = [s](void (SceneDeviceSPE::*handler)()) {
        return [s, handler] {
            if (SceneDeviceSPE* scanner = s.Get()) (scanner->*handler)();
        };
    };
    art.power->Bind("Trigger_ButtonClick_OnOff", call(&SceneDeviceSPE::Trigger_ButtonClick_OnOff));
    art.wide->Bind("Trigger_ButtonClick_Wings1", call(&SceneDeviceSPE::Trigger_ButtonClick_Wings1));
    art.narrow->Bind("Trigger_ButtonClick_Wings2", call(&SceneDeviceSPE::Trigger_ButtonClick_Wings2));
    art.rate->Bind("Trigger_ButtonClick_Rate", call(&SceneDeviceSPE::Trigger_ButtonClick_Rate));
    art.shop->Bind("Trigger_ButtonClick_Shop", call(&SceneDeviceSPE::Trigger_ButtonClick_Shop));
    art.share->Bind("Trigger_ButtonClick_Share", call(&SceneDeviceSPE::Trigger_ButtonClick_Share));
    art.swipe->BindDown("Trigger_TouchDown", call(&SceneDeviceSPE::Trigger_TouchDown));
    art.swipe->BindUp("Trigger_TouchUp", call(&SceneDeviceSPE::Trigger_TouchUp));
}

}  // namespace

void BuildSceneDetectorSPE(SceneBuild& b) {
    ScannerArt art;
    SceneObject& controller = b.Create("Scene_DetectorSPE");
    SceneObject& camera = kit::MakeCamera(b, "GO_Camera");
    Camera* cam = camera.Get<Camera>();

    SceneObject& scanner = kit::MakeGroup(b, nullptr, "Scanner");
    kit::MakeSprite(b, &scanner, "Background", "spe/background", {0, 0}, {0.5f, 0.5f}, kBackdrop);
    kit::MakeSprite(b, &scanner, "Body", "spe/body", {0, 80}, {0.5f, 0.5f}, kBody);
    ItemWings& wings = BuildWings(b, scanner);

    SceneObject& background = kit::MakeCanvas(b, "Canvas_Background", kBackgroundCanvas, cam);
    ItemDot& dot = BuildRadar(b, background);
    ItemBulb& yellow = BuildLamp(b, background, "_spriteModeYellow", "spe/lamp_yellow", {-170, 210}, 64);
    ItemBulb& red = BuildLamp(b, background, "_spriteModeRed", "spe/lamp_red", {0, 210}, 64);
    ItemBulb& blue = BuildLamp(b, background, "_spriteModeBlue", "spe/lamp_blue", {170, 210}, 64);
    SceneObject& track = kit::MakeRect(b, background, "ModeTrack", {0, 110}, {300, 96});
    kit::MakeImage(b, track, "Track", "spe/knob_track", {}, {300, 96});
    SceneObject& knob = kit::MakeImage(b, track, "_spriteModeSwitch", "spe/knob", {56, 0}, {120, 84}).Object();
    ItemBulb& wide = BuildLamp(b, background, "_spriteWingsDiode1", "spe/lamp_green", {-200, -22}, 48);
    ItemBulb& narrow = BuildLamp(b, background, "_spriteWingsDiode2", "spe/lamp_green", {200, -22}, 48);

    SceneObject& buttons = kit::MakeCanvas(b, "Canvas_Buttons", kButtonsCanvas, cam);
    BuildButtons(b, buttons, art);

    SceneDeviceSPE& s = controller.Add<SceneDeviceSPE>();
    s.GO_Camera = &camera;
    s.Canvas_Background = background.Get<Canvas>();
    s.Canvas_Buttons = buttons.Get<Canvas>();
    s._spriteModeRed = &red;
    s._spriteModeBlue = &blue;
    s._spriteModeYellow = &yellow;
    s._spriteModeSwitch = &knob;
    s._spriteWingsDiode1 = &wide;
    s._spriteWingsDiode2 = &narrow;
    s.Item_Wings = &wings;
    s.Item_Dot = &dot;
    art.scanner = &s;
    Bind(art);
}

}  // namespace ecto
