#pragma once
// The radio's scene as the skin test kit loads it, with a silent clip under every name of its
// own library (the kit's silent library is the main scene's; the radio plays from its own), and
// a finger that touches and turns the wheel through the ordinary touch path.
#include <cmath>
#include <string>

#include "detectors/models/SceneDeviceRadio.h"
#include "platform/core/EventSystem.h"
#include "platform/core/Screen.h"
#include "tests/support/SkinScene.h"

namespace ecto::test {

class RadioScene : public SkinScene {
public:
    SceneDeviceRadio& radio;

    explicit RadioScene(SkinSceneDef def = {.skin = "DetectorRadio"})
        : SkinScene(def), radio(Controller<SceneDeviceRadio>()) {
        AudioLib& lib = *radio.SC_AudioLib;
        lib.arraySoundsLib.clear();
        for (const DataSound& d : SilentSoundLibrary())
            if (d.soundName == "background_radio" || d.soundName == "emf_bip1_sound" || d.soundName == "wheel" ||
                d.soundName.starts_with("radio_") || d.soundName.starts_with("noise_"))
                lib.arraySoundsLib.push_back(d);
    }

    // A point `radius` radio units from the wheel's centre at `degrees`, in reference units.
    Vec2 OnWheel(float radius, float degrees) const {
        const Vec2 c = radio.TR_Wheel->transform.Position();
        const float unit = 100, a = degrees * kDegToRad;
        return {c.x + radius * unit * std::cos(a), c.y + radius * unit * std::sin(a)};
    }
    // One pointer event at a point in reference units, then one frame.
    void Pointer(PointerInput::Type type, Vec2 at, int pointerId = 0) {
        e.Ui().Queue({.type = type, .pointerId = pointerId, .screen = e.GetScreen().WorldToScreen(at)});
        Frames(1);
    }
    void Down(Vec2 at) { Pointer(PointerInput::Type::Down, at); }
    void Move(Vec2 at) { Pointer(PointerInput::Type::Move, at); }
    void Up(Vec2 at) { Pointer(PointerInput::Type::Up, at); }

    // Puts a finger on the ring at 3 units and 0 degrees, then turns it by `step` degrees per
    // frame, `frames` times (the finger stays down). The first move passes the drag threshold.
    float TurnFrom(float start, float step, int frames, float radius = 3) {
        Down(OnWheel(radius, start));
        float at = start;
        for (int i = 0; i < frames; ++i) Move(OnWheel(radius, at += step));
        return at;
    }
    // Switches on and waits out the start-up show: live from here on.
    void SwitchOnLive() {
        Press("Trigget_Click_ButtonOnOff");
        Seconds(3.6);
    }
    void ShiftWallClock(double seconds) { e.GetClock().ShiftWall(seconds); }
};

}  // namespace ecto::test
