// "Scene_DetectorRadio": the valve radio scanner. Every piece at its place from
// assets/art/radio/LAYOUT.md, wired to SceneDeviceRadio on the object "Scene_DetectorRadio";
// each wired object is named after its field.
//
// The radio's own world unit is 100 reference units: the wheel and the pointer live under
// "RadioWorld", scaled by 100, so the wheel's ring (1.7 to 3.92 units from its centre) and the
// pointer's travel (7.93 units) come out at the size the art draws them; their pictures are
// children scaled back by 1/100 and so drawn at their own size.
//
// Drawing: the world sprites by sortingOrder (the Layer values below), then the canvases:
// Canvas_Background holds only the clear touch surface over the whole screen, Canvas_Buttons the
// power button and the footer. Kept free for the main scene: the top-left 140 x 140 (its sound
// button) and the bottom 150 units (the advertising banner).
#include <array>
#include <string>

#include "detectors/models/AudioLib.h"
#include "detectors/models/ItemDiodRadio.h"
#include "detectors/models/SceneDeviceRadio.h"
#include "detectors/models/SceneDeviceRadioTouchPad.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "sound/SoundTable.h"

namespace ecto {

namespace {

constexpr float kReferencePerRadioUnit = 100;

// World sprites, back to front.
enum Layer : int {
    kBackdrop = 0,
    kCabinet,
    kDialPanel,
    kDialCover,
    kPointer,
    kDialBezel,
    kBadgePlate,
    kDiodeSocket,
    kDiodeOff,
    kDiodeOn,
    kWheel,
    kWheelShine,
};

enum CanvasOrder : int { kBackgroundCanvas = 0, kButtonsCanvas = 10 };

// In radio units (the layout's reference units / 100).
constexpr Vec2 kWheelCentre{0, -2.2f};
constexpr Vec2 kScaleStart{-3.965f, 5.6f};  // the pointer at reading 0
constexpr Vec2 kDialAt{0, 560};             // reference units
constexpr Vec2 kLeftSocket{-300, 300}, kRightSocket{300, 300};
constexpr Vec2 kPowerAt{0, 300};

constexpr std::string_view kClips[] = {
    SoundNamed("background_radio"), SoundNamed("emf_bip1_sound"), SoundNamed("wheel"),    SoundNamed("radio_1"),
    SoundNamed("radio_2"),          SoundNamed("radio_3"),        SoundNamed("radio_4"),  SoundNamed("noise_1"),
    SoundNamed("noise_2"),          SoundNamed("noise_3"),        SoundNamed("noise_4"),  SoundNamed("noise_5"),
    SoundNamed("noise_6"),          SoundNamed("noise_7"),        SoundNamed("noise_8"),  SoundNamed("noise_9"),
    SoundNamed("noise_10"),         SoundNamed("noise_11"),       SoundNamed("noise_12"), SoundNamed("noise_13"),
    SoundNamed("noise_14"),         SoundNamed("noise_15"),
};

// A picture drawn at its own size under a parent in radio units.
SpriteRenderer& MakeUnscaledSprite(SceneBuild& b, SceneObject& parent, kit::SpriteDef def) {
    SpriteRenderer& s = kit::MakeSprite(b, &parent, std::move(def));
    s.Object().transform.SetLocalScale({1 / kReferencePerRadioUnit, 1 / kReferencePerRadioUnit});
    return s;
}

void BuildLibrary(SceneBuild& b, SceneObject& controller, SceneDeviceRadio& radio) {
    AudioLib& lib = kit::MakeGroup(b, &controller, "SC_AudioLib").Add<AudioLib>();
    AudioDevice& audio = b.GetEngine().Audio();
    // A clip whose file is missing is left out; the main library has already said so.
    for (std::string_view name : kClips)
        if (auto clip = audio.LoadClip(name)) lib.arrayClips.push_back(std::move(clip));
    radio.SC_AudioLib = &lib;
}

void BuildCabinet(SceneBuild& b, SceneObject& radioRoot) {
    kit::MakeSprite(b, &radioRoot,
                    {.name = "Background", .sprite = "radio/background", .order = kBackdrop, .coversScreen = true});
    kit::MakeSprite(b, &radioRoot, {.name = "Cabinet", .sprite = "radio/cabinet", .at = {0, 5}, .order = kCabinet});
    kit::MakeSprite(b, &radioRoot,
                    {.name = "BadgePlate", .sprite = "radio/badge", .at = {0, 752}, .order = kBadgePlate});
}

void BuildDial(SceneBuild& b, SceneObject& radioRoot, SceneObject& world, SceneDeviceRadio& radio) {
    radio.SP_Panel = &kit::MakeSprite(
        b, &radioRoot, {.name = "SP_Panel", .sprite = "radio/dial_panel", .at = kDialAt, .order = kDialPanel});
    radio.SP_PanelCover = &kit::MakeSprite(b, &radioRoot,
                                           {.name = "SP_PanelCover",
                                            .sprite = "radio/dial_glow",
                                            .at = kDialAt,
                                            .order = kDialCover,
                                            .color = Color::White(0),
                                            .blend = BlendMode::Additive});
    SceneObject& track = kit::MakeGroup(b, &world, "ArrowTrack", kScaleStart);
    SceneObject& arrow = kit::MakeGroup(b, &track, "TR_Arrow");
    MakeUnscaledSprite(b, arrow, {.name = "Picture", .sprite = "radio/pointer", .order = kPointer});
    radio.TR_Arrow = &arrow;
    kit::MakeSprite(b, &radioRoot,
                    {.name = "DialBezel", .sprite = "radio/dial_bezel", .at = kDialAt, .order = kDialBezel});
}

struct DiodeLook {
    const char* lit;
    const char* unlit;
};

// One diode: its unlit picture with the lit one over it (hidden or shown together).
void MakeDiode(SceneBuild& b, SceneObject& socket, const std::string& field, DiodeLook look, Ref<SpriteRenderer>& lit,
               Ref<SpriteRenderer>& unlit) {
    unlit = &kit::MakeSprite(b, &socket, {.name = field + "Off", .sprite = look.unlit, .order = kDiodeOff});
    lit =
        &kit::MakeSprite(b, &socket, {.name = field, .sprite = look.lit, .order = kDiodeOn, .color = Color::White(0)});
}

void BuildDiodes(SceneBuild& b, SceneObject& radioRoot, SceneDeviceRadio& radio) {
    constexpr DiodeLook kYellow{"radio/diode_yellow_on", "radio/diode_yellow_off"};
    constexpr DiodeLook kGreen{"radio/diode_green_on", "radio/diode_green_off"};
    constexpr DiodeLook kRed{"radio/diode_red_on", "radio/diode_red_off"};
    // The left socket holds the negative yellow, which the red takes over; the right one the
    // positive yellow, which the green takes over.
    SceneObject& left =
        kit::MakeSprite(
            b, &radioRoot,
            {.name = "DiodeSocketLeft", .sprite = "radio/diode_socket", .at = kLeftSocket, .order = kDiodeSocket})
            .Object();
    SceneObject& right =
        kit::MakeSprite(
            b, &radioRoot,
            {.name = "DiodeSocketRight", .sprite = "radio/diode_socket", .at = kRightSocket, .order = kDiodeSocket})
            .Object();
    MakeDiode(b, left, "_spriteDiodeYellowNegative", kYellow, radio._spriteDiodeYellowNegative,
              radio._spriteDiodeYellowNegativeOff);
    MakeDiode(b, left, "_spriteDiodeRed", kRed, radio._spriteDiodeRed, radio._spriteDiodeRedOff);
    MakeDiode(b, right, "_spriteDiodeYellowPositive", kYellow, radio._spriteDiodeYellowPositive,
              radio._spriteDiodeYellowPositiveOff);
    MakeDiode(b, right, "_spriteDiodeGreen", kGreen, radio._spriteDiodeGreen, radio._spriteDiodeGreenOff);
    ItemDiodRadio& looks = kit::MakeGroup(b, &radioRoot, "ItemDiodRadio").Add<ItemDiodRadio>();
    looks.spriteYellowOn = kYellow.lit;
    looks.spriteYellowOff = kYellow.unlit;
    looks.spriteActiveOn = kGreen.lit;
    looks.spriteActiveOff = kGreen.unlit;
}

void BuildWheel(SceneBuild& b, SceneObject& radioRoot, SceneObject& world, SceneDeviceRadio& radio) {
    SceneObject& wheel = kit::MakeGroup(b, &world, "TR_Wheel", kWheelCentre);
    MakeUnscaledSprite(b, wheel, {.name = "Picture", .sprite = "radio/wheel", .order = kWheel});
    radio.TR_Wheel = &wheel;
    // The light on the wheel stays where the lamp is while the wheel turns under it.
    kit::MakeSprite(b, &radioRoot,
                    {.name = "WheelShine",
                     .sprite = "radio/wheel_shine",
                     .at = kWheelCentre * kReferencePerRadioUnit,
                     .order = kWheelShine});
}

void BuildTouchPad(SceneBuild& b, SceneObject& canvas, SceneDeviceRadio& radio) {
    SceneObject& pad = kit::MakeStretched(b, canvas, "Item_TouchPad");
    pad.Add<Image>().color = Color::White(0);
    pad.Get<Image>()->catchesTouches = true;
    radio.Item_TouchPad = &pad.Add<SceneDeviceRadioTouchPad>();
}

void BuildButtons(SceneBuild& b, SceneObject& canvas, SceneDeviceRadio& radio) {
    Button& power = kit::MakeFaceButton(b, canvas,
                                        {.name = "Button_OnOff",
                                         .sprite = "radio/power_passive",
                                         .at = kPowerAt,
                                         .size = {200, 200},
                                         .faceRadius = 80});
    Image& lit = kit::MakeImage(b, power.Object(),
                                {.name = "Button_Active", .sprite = "radio/power_active", .size = {200, 200}});
    lit.Object().SetActive(false);
    radio.Button_Active = &lit.Object();
    kit::BindTo(power, "Trigget_Click_ButtonOnOff", radio, &SceneDeviceRadio::Trigget_Click_ButtonOnOff);

    auto footerButton = [&](std::string name, std::string sprite, float x) -> Button& {
        return kit::MakeFaceButton(b, canvas,
                                   {.name = std::move(name),
                                    .sprite = std::move(sprite),
                                    .at = {x, -715},
                                    .size = {150, 150},
                                    .faceRadius = 66});
    };
    kit::BindTo(footerButton("Button_Sugest", "ui/button_rate", -340), "Trigget_Click_ButtonSugest", radio,
                &SceneDeviceRadio::Trigget_Click_ButtonSugest);
    kit::BindTo(footerButton("Button_GoToShop", "ui/button_shop", 0), "Trigget_Click_ButtonGoToShop", radio,
                &SceneDeviceRadio::Trigget_Click_ButtonGoToShop);
    OpacityGroup& badge = kit::MakeGroupFade(
        b, canvas, {.name = "CG_Notification", .at = {47, -668}, .size = {64, 64}, .blocksTouches = false});
    kit::MakeImage(b, badge.Object(), {.name = "Badge", .sprite = "ui/badge", .size = {64, 64}});
    radio.CG_Notification = &badge;
    kit::BindTo(footerButton("Button_Share", "ui/button_share", 340), "Trigget_Click_ButtonShare", radio,
                &SceneDeviceRadio::Trigget_Click_ButtonShare);
}

}  // namespace

void BuildSceneDetectorRadio(SceneBuild& b) {
    SceneObject& controller = b.Create("Scene_DetectorRadio");
    SceneDeviceRadio& radio = controller.Add<SceneDeviceRadio>();
    SceneObject& camera = kit::MakeCamera(b, "GO_Camera");
    radio.GO_Camera = &camera;
    BuildLibrary(b, controller, radio);

    SceneObject& radioRoot = kit::MakeGroup(b, nullptr, "Radio");
    SceneObject& world = kit::MakeGroup(b, &radioRoot, "RadioWorld");
    world.transform.SetLocalScale({kReferencePerRadioUnit, kReferencePerRadioUnit});
    BuildCabinet(b, radioRoot);
    BuildDial(b, radioRoot, world, radio);
    BuildDiodes(b, radioRoot, radio);
    BuildWheel(b, radioRoot, world, radio);

    SceneObject& background = kit::MakeCanvas(b, "Canvas_Background", kBackgroundCanvas, camera.Get<Camera>());
    radio.Canvas_Background = background.Get<Canvas>();
    BuildTouchPad(b, background, radio);
    SceneObject& buttons = kit::MakeCanvas(b, "Canvas_Buttons", kButtonsCanvas, camera.Get<Camera>());
    radio.Canvas_Buttons = buttons.Get<Canvas>();
    BuildButtons(b, buttons, radio);
}

}  // namespace ecto
