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
#include "detectors/models/ItemRadarSweep.h"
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
// Short enough that the tips and the outer LEDs' glow stay on screen at the widest opening.
constexpr float kFirstLedBelowHinge = 50, kLedPitch = 34;
constexpr Vec2 kRadarAt{0, 500};
constexpr Vec2 kRadarSize{400, 400};
constexpr Vec2 kTracerSize{56, 56};

// World sprites, back to front.
enum Layer : int { kBackdrop = 0, kBody, kWingScale, kWing, kLedSocket, kLedOn, kLedGlow, kHinge };
enum CanvasOrder : int { kBackgroundCanvas = 0, kButtonsCanvas = 10 };

using kit::Indexed;

// ---- world: backdrop, body, wings --------------------------------------------------------------

ItemWing& BuildWing(SceneBuild& b, SceneObject& pair, const char* name, float side) {
    SceneObject& hinge = kit::MakeGroup(b, &pair, name, {side * kHingeX, kHingeY});
    kit::MakeSprite(b, &hinge,
                    {.name = "Wing",
                     .sprite = side < 0 ? "spe/wing_left" : "spe/wing_right",
                     .pivot = {0.5f, 0.92f},
                     .order = kWing});
    ItemWing& wing = hinge.Add<ItemWing>();
    for (int i = 0; i < kWingLeds; ++i) {
        const Vec2 at{0, -kFirstLedBelowHinge - kLedPitch * static_cast<float>(i)};
        SceneObject& socket =
            kit::MakeSprite(
                b, &hinge,
                {.name = Indexed("arrayDiods", i), .sprite = "spe/wing_led_socket", .at = at, .order = kLedSocket})
                .Object();
        ItemDiod& led = socket.Add<ItemDiod>();
        led.SR_DiodActive = &kit::MakeSprite(
            b, &socket,
            {.name = "SR_DiodActive", .sprite = "spe/wing_led_on", .order = kLedOn, .color = Color::White(0)});
        led.SR_DiodGlow = &kit::MakeSprite(b, &socket,
                                           {.name = "SR_DiodGlow",
                                            .sprite = "spe/wing_led_glow",
                                            .order = kLedGlow,
                                            .color = Color::White(0),
                                            .blend = BlendMode::Additive});
        wing.arrayDiods.push_back(&led);
    }
    return wing;
}

ItemWings& BuildWings(SceneBuild& b, SceneObject& scanner) {
    ItemWings& wings = kit::MakeGroup(b, &scanner, "Item_Wings").Add<ItemWings>();
    wings.ItemWing_Left = &BuildWing(b, wings.Object(), "ItemWing_Left", -1);
    wings.ItemWing_Right = &BuildWing(b, wings.Object(), "ItemWing_Right", 1);
    // Each wing's angle marks hang from its hinge, beyond the tip: the scale the opening reads on.
    for (float side : {-1.0f, 1.0f})
        kit::MakeSprite(b, &wings.Object(),
                        {.name = side < 0 ? "WingScaleLeft" : "WingScaleRight",
                         .sprite = side < 0 ? "spe/wing_scale_left" : "spe/wing_scale_right",
                         .at = {side * kHingeX, kHingeY},
                         .pivot = {side < 0 ? 1.0f : 0.0f, 1},
                         .order = kWingScale});
    for (float side : {-1.0f, 1.0f})
        kit::MakeSprite(b, &wings.Object(),
                        {.name = side < 0 ? "HingeLeft" : "HingeRight",
                         .sprite = "spe/hinge",
                         .at = {side * kHingeX, kHingeY},
                         .order = kHinge});
    return wings;
}

// ---- Canvas_Background: radar, lamps, knob -----------------------------------------------------

ItemDot& BuildRadar(SceneBuild& b, SceneObject& canvas) {
    SceneObject& radar = kit::MakeRect(b, canvas, "Item_Dot", kRadarAt, kRadarSize);
    kit::MakeImage(b, radar, {.name = "RadarFace", .sprite = "spe/radar", .size = kRadarSize});
    Image& sweep = kit::MakeImage(b, radar,
                                  {.name = "RadarSweep",
                                   .sprite = "spe/radar_sweep",
                                   .size = kRadarSize,
                                   .color = Color::White(0),
                                   .blend = BlendMode::Additive});
    sweep.Object().Add<ItemRadarSweep>().Image_Sweep = &sweep;
    ItemDot& dot = radar.Add<ItemDot>();
    dot._spriteGreenLight =
        &kit::MakeImage(b, radar, {.name = "_spriteGreenLight", .sprite = "spe/radar_pip", .size = {28, 28}}).Object();
    dot.Image_DotMain = &kit::MakeImage(b, radar,
                                        {.name = "Image_DotMain",
                                         .sprite = "spe/dot_main",
                                         .size = {180, 180},
                                         .color = Color::White(0),
                                         .blend = BlendMode::Additive});
    // Drawn tail first, so the head lies on top; they start where mode 1's path begins.
    dot._arrayGreenLights.resize(ItemDot::kTracerLights);
    for (int i = ItemDot::kTracerLights - 1; i >= 0; --i) {
        const float brightness = i == 0 ? 1.0f : i == 1 ? 0.75f : 0.45f;
        dot._arrayGreenLights[i] = &kit::MakeImage(b, radar,
                                                   {.name = Indexed("_arrayGreenLights", i),
                                                    .sprite = i == 0 ? "spe/tracer_head" : "spe/tracer_tail",
                                                    .at = {125, 80},
                                                    .size = kTracerSize,
                                                    .color = Color::White(brightness),
                                                    .blend = BlendMode::Additive})
                                        .Object();
    }
    kit::MakeImage(b, radar, {.name = "RadarGlass", .sprite = "spe/radar_glass", .size = kRadarSize});
    return dot;
}

ItemBulb& BuildLamp(SceneBuild& b, SceneObject& canvas, const char* field, const char* lit, Vec2 at, float size) {
    ItemBulb& bulb = kit::MakeRect(b, canvas, field, at, {size, size}).Add<ItemBulb>();
    bulb.GO_Off =
        &kit::MakeImage(b, bulb.Object(), {.name = "GO_Off", .sprite = "spe/lamp_off", .size = {size, size}}).Object();
    bulb.GO_On = &kit::MakeImage(b, bulb.Object(), {.name = "GO_On", .sprite = lit, .size = {size, size}}).Object();
    bulb.GO_On->SetActive(false);
    return bulb;
}

// ---- Canvas_Buttons ----------------------------------------------------------------------------

// The swipe area: a clear rectangle over the radar and the mode panel that reports pointer down
// and up. Drawn first on the canvas, so every button lies above it.
TouchArea& BuildSwipeArea(SceneBuild& b, SceneObject& canvas) {
    SceneObject& area = kit::MakeRect(b, canvas, "SwipeArea", {0, 400}, {640, 660});
    area.Add<Image>().color = Color::White(0);
    return area.Add<TouchArea>();
}

void BuildButtons(SceneBuild& b, SceneObject& canvas, SceneDeviceSPE& s) {
    TouchArea& swipe = BuildSwipeArea(b, canvas);
    kit::BindDownTo(swipe, "Trigger_TouchDown", s, &SceneDeviceSPE::Trigger_TouchDown);
    kit::BindUpTo(swipe, "Trigger_TouchUp", s, &SceneDeviceSPE::Trigger_TouchUp);
    using D = SceneDeviceSPE;
    struct Control {
        kit::FaceButtonDef def;
        const char* handler;
        void (D::*method)();
    };
    const Control controls[] = {
        {{"Button_Wings1", "spe/button_wide", {-200, -150}, {190, 190}, 76},
         "Trigger_ButtonClick_Wings1",
         &D::Trigger_ButtonClick_Wings1},
        {{"Button_Wings2", "spe/button_narrow", {200, -150}, {190, 190}, 76},
         "Trigger_ButtonClick_Wings2",
         &D::Trigger_ButtonClick_Wings2},
        {{"Button_OnOff", "spe/power", {0, -372}, {230, 230}, 96},
         "Trigger_ButtonClick_OnOff",
         &D::Trigger_ButtonClick_OnOff},
        {{"Button_Rate", "spe/button_rate", {-340, -715}, {150, 150}, 66},
         "Trigger_ButtonClick_Rate",
         &D::Trigger_ButtonClick_Rate},
        {{"Button_Shop", "spe/button_shop", {0, -715}, {150, 150}, 66},
         "Trigger_ButtonClick_Shop",
         &D::Trigger_ButtonClick_Shop},
        {{"Button_Share", "spe/button_share", {340, -715}, {150, 150}, 66},
         "Trigger_ButtonClick_Share",
         &D::Trigger_ButtonClick_Share},
    };
    for (const Control& c : controls) kit::BindTo(kit::MakeFaceButton(b, canvas, c.def), c.handler, s, c.method);
}

}  // namespace

void BuildSceneDetectorSPE(SceneBuild& b) {
    SceneDeviceSPE& s = b.Create("Scene_DetectorSPE").Add<SceneDeviceSPE>();
    s.GO_Camera = &kit::MakeCamera(b, "GO_Camera");
    Camera* camera = s.GO_Camera->Get<Camera>();

    SceneObject& scanner = kit::MakeGroup(b, nullptr, "Scanner");
    kit::MakeSprite(b, &scanner,
                    {.name = "Background", .sprite = "spe/background", .order = kBackdrop, .coversScreen = true});
    kit::MakeSprite(b, &scanner, {.name = "Body", .sprite = "spe/body", .at = {0, 80}, .order = kBody});
    s.Item_Wings = &BuildWings(b, scanner);

    SceneObject& background = kit::MakeCanvas(b, "Canvas_Background", kBackgroundCanvas, camera);
    s.Canvas_Background = background.Get<Canvas>();
    s.Item_Dot = &BuildRadar(b, background);
    s._spriteModeYellow = &BuildLamp(b, background, "_spriteModeYellow", "spe/lamp_yellow", {-170, 210}, 64);
    s._spriteModeRed = &BuildLamp(b, background, "_spriteModeRed", "spe/lamp_red", {0, 210}, 64);
    s._spriteModeBlue = &BuildLamp(b, background, "_spriteModeBlue", "spe/lamp_blue", {170, 210}, 64);
    SceneObject& track = kit::MakeRect(b, background, "ModeTrack", {0, 110}, {300, 96});
    kit::MakeImage(b, track, {.name = "Track", .sprite = "spe/knob_track", .size = {300, 96}});
    s._spriteModeSwitch =
        &kit::MakeImage(b, track, {.name = "_spriteModeSwitch", .sprite = "spe/knob", .at = {56, 0}, .size = {120, 84}})
             .Object();
    s._spriteWingsDiode1 = &BuildLamp(b, background, "_spriteWingsDiode1", "spe/lamp_green", {-200, -22}, 48);
    s._spriteWingsDiode2 = &BuildLamp(b, background, "_spriteWingsDiode2", "spe/lamp_green", {200, -22}, 48);

    SceneObject& buttons = kit::MakeCanvas(b, "Canvas_Buttons", kButtonsCanvas, camera);
    s.Canvas_Buttons = buttons.Get<Canvas>();
    BuildButtons(b, buttons, s);
}

}  // namespace ecto
