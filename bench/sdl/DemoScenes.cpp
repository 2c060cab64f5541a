/*
 * Builds three scenes out of engine objects: a lone camera, a field of generated sprites, and a
 * hand-placed meter screen. Small helpers create an object, place it and return it, so the
 * builders can go on to set colour, blend or rotation. World sprites are placed in units around
 * the origin, while images and text sit in rectangles under a 1080 by 1920 canvas. After the
 * build, needles move from the engine clock, and the LEDs change through a click handler that
 * keeps references to objects made here.
 */
#include "bench/sdl/DemoScenes.h"

#include <cmath>
#include <string>

#include "bench/sdl/BenchScene.h"
#include "platform/core/AudioPlayer.h"
#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"

namespace ecto::bench {

namespace {
SceneObject& MakeCanvas(SceneBuild& b) {
    SceneObject& canvas = b.Create("Canvas");
    canvas.Add<Canvas>();
    canvas.transform.MakeRect({});
    canvas.transform.SetRootSize({1080, 1920});
    return canvas;
}

SceneObject& UiRect(SceneBuild& b, std::string name, SceneObject* parent, Vec2 at, Vec2 size) {
    SceneObject& o = b.Create(std::move(name), parent);
    o.transform.MakeRect({.anchoredPosition = at, .sizeDelta = size});
    return o;
}

// The pivot is a fraction of the picture, and the object turns about it: {0.5, 0.1} puts the
// turning point near one end, as a needle needs.
SceneObject& Sprite(SceneBuild& b, std::string name, const char* art, Vec2 at, SceneObject* parent = nullptr,
                    Vec2 pivot = {0.5f, 0.5f}) {
    SceneObject& o = b.Create(std::move(name), parent);
    o.Add<SpriteRenderer>(art, pivot);
    o.transform.SetLocalPosition(at);
    return o;
}

// Swings its object's rotation around a centre angle, like a needle following a reading.
class Swing : public Component {
public:
    Swing(float centre, float amplitude, float speed) : _centre(centre), _amplitude(amplitude), _speed(speed) {}
    void OnFrame() override {
        const float t = static_cast<float>(GetEngine().GetClock().Time());
        // The product of two sines stays within -1 and 1, so the angle never leaves centre ±
        // amplitude. The slower second sine varies the width of each swing. Reading the clock
        // instead of adding steps keeps the motion independent of frame rate.
        Object().transform.SetLocalRotation(_centre + _amplitude * std::sin(t * _speed) * std::sin(t * _speed * 0.37f));
    }

private:
    float _centre, _amplitude, _speed;
};
}  // namespace

void BuildEmptyScene(SceneBuild& b) { b.Create("Camera").Add<Camera>(); }

void BuildBenchScene(SceneBuild& b, int count) {
    b.Create("Camera").Add<Camera>().background = {0.05f, 0.06f, 0.08f, 1};
    const auto layout = Sprites(count);
    for (size_t i = 0; i < layout.size(); ++i) {
        const SpriteSpec& s = layout[i];
        // Grouped sprites wait for the second loop. With 200 sprites, 0 to 189 are made here and
        // 190 to 199 below; both loops keep the layout index in the object's name.
        if (s.inGroup) continue;
        SceneObject& o = Sprite(b, "Sprite_" + std::to_string(i), kArt[s.art].name, {s.x, s.y});
        o.transform.SetLocalRotation(s.rotation);
        o.transform.SetLocalScale({s.scale, s.scale});
        auto* sr = o.Get<SpriteRenderer>();
        sr->color.a = s.alpha;
        if (s.additive) sr->blend = BlendMode::Additive;
    }
    SceneObject& canvas = MakeCanvas(b);
    SceneObject& group = UiRect(b, "CG_Group", &canvas, {0, 0}, {1080, 1920});
    group.Add<OpacityGroup>().alpha = kGroupAlpha;
    for (size_t i = 0; i < layout.size(); ++i) {
        const SpriteSpec& s = layout[i];
        if (!s.inGroup) continue;
        const ArtSpec& art = kArt[s.art];
        // The scale goes into the rectangle's size, not the transform: a 160 by 24 bar at scale
        // 0.75 becomes 120 by 18.
        SceneObject& o =
            UiRect(b, "Image_" + std::to_string(i), &group, {s.x, s.y}, {art.width * s.scale, art.height * s.scale});
        // Only the sprite's own alpha is set, since the group brings its 0.6; the bare program
        // multiplies the two itself, 0.5 giving 0.3. Neither program draws grouped sprites
        // additively, so the additive flag is ignored here.
        o.Add<Image>(art.name).color.a = s.alpha;
    }
    UiRect(b, "Text_Reading", &canvas, {kTextX, kTextY}, {kTextW, kTextH}).Add<Text>(kText, kTextSize);
}

void BuildLookScene(SceneBuild& b) {
    b.Create("Camera").Add<Camera>();
    Sprite(b, "Background", "emf/background", {0, 0});
    Sprite(b, "Body", "emf/body", {0, 100});
    Sprite(b, "Dial", "emf/dial", {0, 450});
    // The needle turns about its pivot; its picture sits on a child turned +45 (see LAYOUT.md).
    SceneObject& arrow = b.Create("_spriteArrow");
    arrow.transform.SetLocalPosition({0, 226});
    // Swings from 275 to 355 degrees; with the child's +45 the picture leans at most 40 degrees
    // either side of its unturned position.
    arrow.Add<Swing>(315.0f, 40.0f, 1.3f);
    Sprite(b, "Needle", "emf/needle", {0, 0}, &arrow, {0.5f, 0.1f}).transform.SetLocalRotation(45);
    Sprite(b, "NeedleCap", "emf/needle_cap", {0, 226});
    Sprite(b, "Glass", "emf/glass", {0, 450});
    Ref<SceneObject> leds[5];
    for (int i = 0; i < 5; ++i) {
        const float x = -300.0f + 150.0f * i;
        Sprite(b, "LedSocket_" + std::to_string(i), "emf/led_socket", {x, 65});
        // The parent keeps no position of its own, so its children use scene coordinates, and
        // switching it shows or hides lamp and glow together.
        SceneObject& led = b.Create("_arrayDiodeOn[" + std::to_string(i) + "]");
        Sprite(b, "On", ("emf/led_on_" + std::to_string(i)).c_str(), {x, 65}, &led);
        Sprite(b, "Glow", ("emf/led_glow_" + std::to_string(i)).c_str(), {x, 65}, &led).Get<SpriteRenderer>()->blend =
            BlendMode::Additive;
        led.SetActive(i < 2);
        leds[i] = &led;
    }
    Sprite(b, "AuraIdle", "emf/aura_idle", {0, -160});
    Sprite(b, "AuraOn", "emf/aura_on", {0, -160});
    Sprite(b, "AuraGlow", "emf/aura_glow", {0, -160}).Get<SpriteRenderer>()->blend = BlendMode::Additive;
    Sprite(b, "AuraNeedle", "emf/aura_needle", {0, -160}, nullptr, {0.5f, 0.1f}).Add<Swing>(0.0f, 90.0f, 0.9f);
    Sprite(b, "AuraButton", "emf/aura_button", {300, -430});

    SceneObject& canvas = MakeCanvas(b);
    SceneObject& power = UiRect(b, "Button_OnOff", &canvas, {0, -430}, {220, 220});
    Image& powerImage = power.Add<Image>("emf/power_active");
    Button& powerButton = power.Add<Button>();
    powerButton.targetGraphic = &powerImage;
    AudioPlayer& click = power.Add<AudioPlayer>();
    click.clip = b.GetEngine().Audio().LoadClip("emf_on_sound");
    Ref<AudioPlayer> sound = &click;
    // Captured by value, because the handler runs after this function's locals are gone.
    powerButton.Bind("Trigget_Click_ButtonOnOff", [leds, sound] {
        // Lights one more LED per press, then starts over.
        int lit = 0;
        while (lit < 5 && leds[lit] && leds[lit]->ActiveSelf()) ++lit;
        // With two lit, lit is 2 and indices 0 to 2 go on; with all five lit, lit is 5 and every
        // LED goes off.
        for (int i = 0; i < 5; ++i)
            if (leds[i]) leds[i]->SetActive(lit < 5 && i <= lit);
        if (sound) sound->Play();
    });
    const char* buttons[] = {"ui/button_rate", "ui/button_shop", "ui/button_share"};
    for (int i = 0; i < 3; ++i) {
        // Adding 3 skips "ui/", giving names such as Button_button_rate.
        SceneObject& o =
            UiRect(b, std::string("Button_") + (buttons[i] + 3), &canvas, {-340.0f + 340.0f * i, -715}, {150, 150});
        Image& face = o.Add<Image>(buttons[i]);
        o.Add<Button>().targetGraphic = &face;
    }
    SceneObject& badge = UiRect(b, "CG_Notification", &canvas, {47, -668}, {64, 64});
    badge.Add<OpacityGroup>().alpha = 0.85f;
    badge.Add<Image>("ui/badge");
    UiRect(b, "Sound", &canvas, {-470, 890}, {110, 110}).Add<Image>("ui/sound_button");
    Text& reading =
        UiRect(b, "Text_Reading", &canvas, {120, 890}, {760, 90}).Add<Text>("Ectometer demo: F1 for keys", 44);
    reading.color = {0.92f, 0.86f, 0.62f, 1};
}

}  // namespace ecto::bench
