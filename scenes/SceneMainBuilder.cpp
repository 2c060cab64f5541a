// The main scene, loaded at start and never unloaded: the main camera that renders every
// scene, the managers (kept across scene loads under "Manager"), the main controller, and the
// overlays drawn above any detector (detector canvases use sort orders 0-20):
//
//    30 Canvas_Other     the other-apps button, top right, under the skin selector (50)
//   100 Canvas_Overlay   the sound button, in the top-left corner left free by every skin
//   110 Canvas_PopUps    the rate suggestion, the sound switches, the OK pop-up
//   120 Canvas_Loader    the loading overlay
//   130 Canvas_Messages  the on-screen message log (config key message_log)
//
// Every pop-up puts a dimmed, touch-catching backdrop under its content, so that nothing below
// it can be pressed while it shows.
#include <string>

#include "app/EntertainmentNotice.h"
#include "app/KeyboardControl.h"
#include "app/Manager.h"
#include "app/ManagerApp.h"
#include "app/SceneMain.h"
#include "platform/config/Config.h"
#include "platform/core/Template.h"
#include "platform/core/Translations.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "services/ManagerAds.h"
#include "services/ManagerPlugin.h"
#include "services/ManagerServer.h"
#include "services/ManagerSocial.h"
#include "sound/ManagerSounds.h"
#include "sound/SoundTable.h"
#include "ui/ButtonOther.h"
#include "ui/LoaderDotsPulse.h"
#include "ui/ManagerMessage.h"
#include "ui/ManagerPopUps.h"
#include "ui/PopUpLoader.h"
#include "ui/PopUpOk.h"
#include "ui/PopUpSound.h"
#include "ui/RowMessage.h"
#include "ui/RowStack.h"

namespace ecto {

namespace {

// Pop-ups take only the red, green and blue from here; MakePopUpContent pairs them with the
// pop-up's own backOpacity as the alpha.
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kCaptionDark{0.17f, 0.10f, 0.02f, 1};
constexpr Color kTextLight{0.93f, 0.97f, 0.95f, 1};
// With its centre at y 60 and a size of 860 x 620, the frame covers x -430 to 430 and y -250 to
// 370. Content placed by the builders below has to fit between these edges, so moving or resizing
// the frame means checking their positions too.
constexpr Vec2 kFrameAt{0, 60};
constexpr Vec2 kFrameSize{860, 620};
// The 110-unit button centred here reaches x 425 and y 365, which keeps it 5 units inside the
// frame's right and top edges. The value is written by hand, so it must follow any change to
// kFrameAt or kFrameSize.
constexpr Vec2 kCloseAt{370, 310};  // the frame's top-right corner

// ---- managers --------------------------------------------------------------------------------

void BuildSoundLibrary(SceneBuild& b, ManagerSounds& sounds) {
    Engine& engine = b.GetEngine();
    for (const SoundRow& row : AllSounds()) {
        const std::string name(row.name);
        DataSound d = DataSound::Create(engine.Audio().LoadClip(name), 1.0f);
        if (!d.sound) {
            // Kept without a clip, so that playing it stays quiet instead of logging every beep.
            engine.GetLog().Warn("No audio file - " + name);
            d.soundName = name;
        }
        sounds.arraySounds.push_back(std::move(d));
    }
}

SceneObject& BuildManagers(SceneBuild& b) {
    Engine& engine = b.GetEngine();
    SceneObject& manager = kit::MakeGroup(b, nullptr, "Manager");
    manager.Add<Manager>();
    kit::MakeGroup(b, &manager, "ManagerApp").Add<ManagerApp>();
    BuildSoundLibrary(b, kit::MakeGroup(b, &manager, "ManagerSounds").Add<ManagerSounds>());
    ManagerServer& server = kit::MakeGroup(b, &manager, "ManagerServer").Add<ManagerServer>();
    server.androidAppID = engine.GetConfig().GetString("android_app_id");
    server.settingsID = engine.GetConfig().GetString("settings_id");
    ManagerPlugin& plugin = kit::MakeGroup(b, &manager, "ManagerPlugin").Add<ManagerPlugin>();
    plugin.enableCommon = plugin.enableCamera = plugin.enableProximitySensor = true;
    kit::MakeGroup(b, &manager, "ManagerSocial").Add<ManagerSocial>();
    ManagerAds& ads = kit::MakeGroup(b, &manager, "ManagerAds").Add<ManagerAds>();
    // The house ads advertise the app's own skins: they lead to the skin selector.
    ads.openAdDestination = [] {
        if (SceneMain* main = SceneMain::Instance()) main->OpenShopFromAd();
    };
    return manager;
}

using kit::BindTo;

// The close button of every pop-up: hides it with its fade.
void BindClose(Button& close, PopUpBase& popUp) {
    // A lambda stands in for the member pointer used by most other bindings because the handler
    // takes an argument, which has to be supplied here.
    BindTo(close, "Trigger_ButtonClose", popUp, [](PopUpBase& p) { p.Trigger_ButtonClose(true); });
}

// Only creates the button. The caller still has to connect it with BindClose and add it to the
// pop-up's button list, as BuildSuggest and BuildSoundSwitches do.
Button& MakeCloseButton(SceneBuild& b, SceneObject& parent) {
    return kit::MakeButton(b, parent,
                           {.name = "Button_Close", .sprite = "ui/button_close", .at = kCloseAt, .size = {110, 110}});
}

// ---- pop-up parts ----------------------------------------------------------------------------

// GO_Content (shown and hidden) over CG_Content (faded), with the backdrop and the frame.
OpacityGroup& MakePopUpContent(SceneBuild& b, PopUpBase& popUp, SceneObject& root, bool frame) {
    SceneObject& content = kit::MakeStretched(b, root, "GO_Content");
    SceneObject& fade = kit::MakeStretched(b, content, "CG_Content");
    OpacityGroup& group = fade.Add<OpacityGroup>();
    Image& back = kit::MakeImage(b, fade, {.name = "Image_Back", .color = {kDim.r, kDim.g, kDim.b, popUp.backOpacity}});
    back.Object().transform.SetAnchors({0, 0}, {1, 1});
    back.catchesTouches = true;
    back.coversScreen = true;
    if (frame)
        kit::MakeImage(b, fade,
                       {.name = "Image_Frame", .sprite = "ui/popup_frame", .at = kFrameAt, .size = kFrameSize});
    popUp.GO_Content = &content;
    popUp.CG_Content = &group;
    return group;
}

// A wide brass button with a dark caption.
Button& MakeWideButton(SceneBuild& b, SceneObject& parent, std::string name, Vec2 at, const std::string& caption,
                       Text** captionOut = nullptr) {
    // The caption is a child of the button, so it moves and hides with it. Its 380-unit box leaves
    // 20 units free on either side of the 420-unit button; a longer caption needs a smaller font
    // or a wider button.
    Button& button =
        kit::MakeButton(b, parent, {.name = std::move(name), .sprite = "ui/button_wide", .at = at, .size = {420, 130}});
    Text& text = kit::MakeText(b, button.Object(),
                               {.name = "Text_Caption",
                                .text = caption,
                                .at = {0, 4},
                                .size = {380, 100},
                                .fontSize = 52,
                                .color = kCaptionDark,
                                .bold = true});
    // Callers that never change the caption leave captionOut null; BuildPopUpOk passes a pointer
    // because PopUpOk keeps the text in a field.
    if (captionOut) *captionOut = &text;
    return button;
}

// The OK pop-up as its template builds it (also for every copy made at run time).
void BuildPopUpOk(SceneObject& root) {
    SceneBuild b(root.GetEngine(), root.Scene());
    root.SetActive(false);  // its creation step must see the wiring below
    root.transform.MakeRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    PopUpOk& popUp = root.Add<PopUpOk>();
    OpacityGroup& group = MakePopUpContent(b, popUp, root, true);
    SceneObject& fade = group.Object();
    Text& message = kit::MakeText(
        b, fade, {.name = "Text_Message", .at = {0, 150}, .size = {740, 330}, .fontSize = 46, .color = kTextLight});
    Text* caption = nullptr;
    Button& ok = MakeWideButton(b, fade, "Button_Close", {0, -140}, Tr(b.GetEngine(), "OK"), &caption);
    caption->Object().SetName("Text_Ok");
    BindTo(ok, "Button_Close", popUp, &PopUpOk::Button_Close);
    popUp.Text_Message = &message;
    popUp.Text_Ok = caption;
    popUp.AddButtonToList(ok.Object());
    root.SetActive(true);
}

// A pop-up's title: large, bold, light.
void MakeTitle(SceneBuild& b, SceneObject& parent, std::string text, Vec2 at, Vec2 size) {
    kit::MakeText(b, parent,
                  {.name = "Text_Title",
                   .text = std::move(text),
                   .at = at,
                   .size = size,
                   .fontSize = 56,
                   .color = kTextLight,
                   .bold = true});
}

// ---- overlays --------------------------------------------------------------------------------

void BuildSuggest(SceneBuild& b, SceneObject& canvas, SceneMain& main) {
    SceneObject& root = kit::MakeStretched(b, canvas, "PopUp_Suggest");
    PopUpBase& popUp = root.Add<PopUpBase>();
    SceneObject& fade = MakePopUpContent(b, popUp, root, true).Object();
    MakeTitle(b, fade, Tr(b.GetEngine(), "Enjoying Ectometer?"), {0, 260}, {740, 80});
    kit::MakeText(b, fade,
                  {.name = "Text_Message",
                   .text = Tr(b.GetEngine(), "If the show entertains you, a rating in the store helps us a lot."),
                   .at = {0, 110},
                   .size = {740, 200},
                   .fontSize = 44,
                   .color = kTextLight});
    Button& rate = MakeWideButton(b, fade, "Button_Rate", {0, -140}, Tr(b.GetEngine(), "Rate"));
    BindTo(rate, "Trigget_ButtonClick_Rate", main, &SceneMain::Trigget_ButtonClick_Rate);
    Button& close = MakeCloseButton(b, fade);
    BindClose(close, popUp);
    popUp.AddButtonToList(rate.Object());
    popUp.AddButtonToList(close.Object());
    main.PopUp_Suggest = &popUp;
}

// One labelled switch row of the sound pop-up.
Button& MakeSwitchRow(SceneBuild& b, SceneObject& parent, const std::string& key, const std::string& label, float y,
                      Ref<Button>& field) {
    // The key names both objects, so "SwitchAll" gives Text_SwitchAll and Button_SwitchAll. The
    // label covers x -340 to 120 and the switch x 165 to 335, which leaves a gap of 45 units
    // between them on the shared height y.
    kit::MakeText(b, parent,
                  {.name = "Text_" + key,
                   .text = label,
                   .at = {-110, y},
                   .size = {460, 90},
                   .fontSize = 46,
                   .color = kTextLight,
                   .align = TextAlign::Left});
    // The switch is built with its "on" picture without looking at any setting; the field filled
    // below is how PopUpSound reaches the button afterwards.
    Button& sw = kit::MakeButton(
        b, parent, {.name = "Button_" + key, .sprite = PopUpSound::kSpriteOn, .at = {250, y}, .size = {170, 90}});
    field = &sw;
    return sw;
}

PopUpSound& BuildSoundSwitches(SceneBuild& b, SceneObject& canvas) {
    SceneObject& root = kit::MakeStretched(b, canvas, "PopUp_Sound");
    PopUpSound& popUp = root.Add<PopUpSound>();
    SceneObject& fade = MakePopUpContent(b, popUp, root, true).Object();
    MakeTitle(b, fade, Tr(b.GetEngine(), "Sound"), {0, 270}, {600, 80});
    Button& all = MakeSwitchRow(b, fade, "SwitchAll", Tr(b.GetEngine(), "All sound"), 150, popUp.Button_SwitchAll);
    BindTo(all, "Trigger_Click_SwitchAll", popUp, &PopUpSound::Trigger_Click_SwitchAll);
    Button& fx = MakeSwitchRow(b, fade, "SwitchEffects", Tr(b.GetEngine(), "Effects"), 20, popUp.Button_SwitchEffects);
    BindTo(fx, "Trigger_Click_SwitchEffects", popUp, &PopUpSound::Trigger_Click_SwitchEffects);
    Button& bg = MakeSwitchRow(b, fade, "SwitchBackgrounds", Tr(b.GetEngine(), "Background loops"), -110,
                               popUp.Button_SwitchBackgrounds);
    BindTo(bg, "Trigger_Click_SwitchBackgrounds", popUp, &PopUpSound::Trigger_Click_SwitchBackgrounds);
    Button& close = MakeCloseButton(b, fade);
    BindClose(close, popUp);
    for (Button* button : {&all, &fx, &bg, &close}) popUp.AddButtonToList(button->Object());
    return popUp;
}

// The sound button sits in the top-left 140 x 140 units that every skin leaves free.
void BuildSoundButton(SceneBuild& b, SceneObject& canvas, PopUpSound& popUp) {
    // The button spans x -525 to -415 and y 835 to 945, which leaves 15 units to the left and top
    // edges of a 1080 x 1920 screen and stays inside the free corner.
    Button& sound = kit::MakeButton(
        b, canvas, {.name = "Button_Sound", .sprite = "ui/sound_button", .at = {-470, 890}, .size = {110, 110}});
    BindTo(sound, "Trigger_ButtonClick_Sound", popUp, &PopUpSound::Trigger_ButtonClick_Sound);
}

// The link to the maker's other apps, in the top-right 140 x 140 units that every skin leaves
// free, with its alert badge on the button's corner. It hides itself when "othersState" says so.
void BuildOtherApps(SceneBuild& b, SceneObject& canvas) {
    Button& button = kit::MakeButton(
        b, canvas, {.name = "Button_Other", .sprite = "shop/button_other", .at = {470, 890}, .size = {110, 110}});
    ButtonOther& other = button.Object().Add<ButtonOther>();
    other.fadeSpeed = 0.5f;
    other.GO_Alert =
        &kit::MakeImage(b, button.Object(),
                        {.name = "GO_Alert", .sprite = "shop/other_alert", .at = {38, 38}, .size = {48, 48}})
             .Object();
    // The press reaches the main controller by name, never by a pointer kept in the widget.
    other.openOtherApps = [] {
        if (SceneMain* main = SceneMain::Instance()) main->OpenOtherApps();
    };
    BindTo(button, "Button_Click", other, &ButtonOther::Button_Click);
}

void BuildLoader(SceneBuild& b, SceneObject& canvas) {
    SceneObject& root = kit::MakeStretched(b, canvas, "PopUpLoader");
    PopUpLoader& loader = root.Add<PopUpLoader>();
    SceneObject& fade = MakePopUpContent(b, loader, root, false).Object();
    loader.Text_Message = &kit::MakeText(b, fade,
                                         {.name = "Text_Message",
                                          .text = Tr(b.GetEngine(), "Loading"),
                                          .at = {0, 40},
                                          .size = {800, 100},
                                          .fontSize = 60,
                                          .color = kTextLight});
    SceneObject& dots = kit::MakeRect(b, fade, "LoaderDots", {0, -60}, {200, 40});
    LoaderDotsPulse& pulse = dots.Add<LoaderDotsPulse>();
    for (int i = 0; i < 3; ++i)
        pulse.dots.emplace_back(&kit::MakeImage(b, dots,
                                                {.name = "Image_Dot" + std::to_string(i),
                                                 .sprite = "ui/loader_dot",
                                                 .at = {static_cast<float>(i - 1) * 70, 0},
                                                 .size = {40, 40}}));
    loader.LoaderDots = &dots;
    // The bar of a load that reports its progress (a skin's files arriving over the network).
    Image& track = kit::MakeImage(
        b, fade,
        {.name = "GO_Progress", .sprite = "ui/white", .at = {0, -140}, .size = {420, 14}, .color = {1, 1, 1, 0.25f}});
    Image& fill =
        kit::MakeImage(b, track.Object(), {.name = "RT_ProgressFill", .sprite = "ui/white", .color = kTextLight});
    fill.Object().transform.SetAnchors({0, 0}, {0, 1});
    track.Object().SetActive(false);
    loader.GO_Progress = &track.Object();
    loader.RT_ProgressFill = &fill.Object();
}

// ---- message log -----------------------------------------------------------------------------

void BuildMessageRow(SceneObject& root) {
    // Serves both as the builder stored in the row template and as a direct call that fills the
    // template object itself, so it depends on nothing but the root it is given.
    SceneBuild b(root.GetEngine(), root.Scene());
    RowMessage& row = root.Add<RowMessage>();
    row.Image_Back = &kit::MakeImage(b, root, {.name = "Image_Back"});
    row.Image_Back->Object().transform.SetAnchors({0, 0}, {1, 1});
    // Once the anchors are stretched below, the size counts as a difference from the parent: -24
    // makes the text 956 wide in a 980-unit row, 12 units in from each side.
    Text& text = kit::MakeText(b, root,
                               {.name = "Text_Message",
                                .size = {-24, 0},
                                .fontSize = 28,
                                .color = {0.1f, 0.1f, 0.1f, 1},
                                .align = TextAlign::Left});
    text.Object().transform.SetAnchors({0, 0}, {1, 1});
    row.Text_Message = &text;
}

Button& MakeLogButton(SceneBuild& b, SceneObject& parent, std::string name, const std::string& caption) {
    // Top-right corner: a debugging aid, off unless the config asks for it.
    Button& button = kit::MakeButton(b, parent, {.name = std::move(name), .at = {470, 890}, .size = {110, 110}});
    // No sprite is given, so this colour alone makes the button's plate. The pointer is used
    // unchecked and relies on MakeButton having put an Image on the button's object.
    button.Object().Get<Image>()->color = {0.1f, 0.1f, 0.1f, 0.8f};
    kit::MakeText(b, button.Object(),
                  {.name = "Text_Caption", .text = caption, .size = {110, 110}, .fontSize = 34, .color = kTextLight});
    return button;
}

void BuildMessageLog(SceneBuild& b, SceneObject& canvas) {
    SceneObject& root = kit::MakeStretched(b, canvas, "ManagerMessage");
    ManagerMessage& log = root.Add<ManagerMessage>();
    // The log's objects are built whatever the config says; the flag is what carries the choice to
    // ManagerMessage.
    log.enableMessaging = b.GetEngine().GetConfig().GetBool("message_log");
    Image& panel = kit::MakeImage(
        b, root, {.name = "Panel_Message", .at = {0, 380}, .size = {1020, 760}, .color = {0.05f, 0.05f, 0.05f, 0.85f}});
    SceneObject& rows = kit::MakeRect(b, panel.Object(), "GO_ContainerRow", {0, 0}, {980, 720});
    rows.Add<RowStack>();
    // The template is a sibling of the row container, not a child, so RowStack does not have it
    // among its rows.
    SceneObject& templ = kit::MakeRect(b, panel.Object(), "templateMessageRow", {0, 0}, {980, 50});
    templ.Add<Template>(BuildMessageRow);
    BuildMessageRow(templ);
    // The template is only a pattern for copies, so it is switched off once built and does not
    // appear in the panel as an empty message.
    templ.SetActive(false);
    log.Panel_FrameRate = &kit::MakeRect(b, panel.Object(), "Panel_FrameRate", {400, 350}, {160, 40});
    log.Panel_Message = &panel.Object();
    log.GO_ContainerRow = &rows;
    log.templateMessageRow = &templ;
    // Both buttons are made at the same position, one for opening the log and one for closing it,
    // and both report to the same handler.
    Button& show = MakeLogButton(b, root, "Button_Show", "LOG");
    Button& hide = MakeLogButton(b, root, "Button_Hide", "X");
    // The log tells its two buttons apart by which one was pressed.
    for (Button* button : {&show, &hide})
        BindTo(*button, "Button_Click", log,
               [self = Ref<Button>(button)](ManagerMessage& l) { l.Button_Click(self.Get()); });
    log.Button_Show = &show;
    log.Button_Hide = &hide;
}

// The OK pop-up's template lives with the managers; the scene's own OK pop-up is its first copy.
void BuildPopUps(SceneBuild& b, SceneObject& managers, SceneObject& canvas) {
    // Hanging the template under the managers keeps it available after scene loads, so copies can
    // still be made while other scenes are in use.
    SceneObject& holder = kit::MakeGroup(b, &managers, "ManagerPopUps");
    ManagerPopUps& popUps = holder.Add<ManagerPopUps>();
    SceneObject& templ = kit::MakeGroup(b, &holder, "templatePopUpOk");
    templ.Add<Template>(BuildPopUpOk);
    // The template stays off and out of sight; BuildPopUpOk switches on the root it has built as
    // its last step.
    templ.SetActive(false);
    popUps.templatePopUpOk = &templ;
    // The copy goes under the pop-up canvas, not beside the template, and is renamed so that the
    // two can be told apart. The template must already carry its builder at this point.
    b.GetEngine().Clone(templ, &canvas).SetName("PopUpOk");
}

}  // namespace

void BuildSceneMain(SceneBuild& b) {
    Camera& camera = *kit::MakeCamera(b, "mainCamera").Get<Camera>();
    SceneObject& managers = BuildManagers(b);
    SceneMain& main = kit::MakeGroup(b, nullptr, "SceneMain").Add<SceneMain>();
    main.mainCamera = &camera;
    kit::MakeGroup(b, nullptr, "EntertainmentNotice").Add<EntertainmentNotice>();
    kit::MakeGroup(b, nullptr, "KeyboardControl").Add<KeyboardControl>();

    BuildOtherApps(b, kit::MakeCanvas(b, "Canvas_Other", 30, &camera));
    SceneObject& overlay = kit::MakeCanvas(b, "Canvas_Overlay", 100, &camera);
    SceneObject& popUps = kit::MakeCanvas(b, "Canvas_PopUps", 110, &camera);
    BuildSuggest(b, popUps, main);
    BuildSoundButton(b, overlay, BuildSoundSwitches(b, popUps));
    BuildPopUps(b, managers, popUps);
    BuildLoader(b, kit::MakeCanvas(b, "Canvas_Loader", 120, &camera));
    BuildMessageLog(b, kit::MakeCanvas(b, "Canvas_Messages", 130, &camera));
}

}  // namespace ecto
