/*
 * Moves three tracer lights along a path picked by the scanner's mode, with a beep per step. A
 * step reads mode, power and step counter from the shared scanner, shifts the lights, then sets a
 * timer that calls the step again, so one call keeps the chain going until the scanner is off or
 * starting. The counter lives in the scanner, not here.
 */
#include "detectors/models/ItemDot.h"

#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/Engine.h"
#include "sound/ManagerSounds.h"

namespace ecto {

namespace {
constexpr float kStepSeconds = 0.4f;  // after the scanner's delay
constexpr int kLastCounter = 6;
constexpr Vec2 kStartMode0{-135, 80}, kStartMode1{125, 80};
constexpr Vec2 kLevelStep{45, 0}, kSlopeStep{45, -35}, kDiagonalStep{-48, -28};
constexpr int kLastLevelCounter = 2;  // mode 0 runs level while the counter is at most this
constexpr float kAddStep = 10;
}  // namespace

// Null for a short list as well as an unset entry, so callers check the result.
SceneObject* ItemDot::Light(int i) const {
    return i < static_cast<int>(_arrayGreenLights.size()) ? _arrayGreenLights[i].Get() : nullptr;
}

void ItemDot::Show(bool bl) {
    isOn = bl;
    for (int i = 0; i < kTracerLights; ++i)
        if (SceneObject* light = Light(i)) light->SetActive(bl);
}

// In mode 0, counters 1 to 6 and then 0 put the head at x -135, -90, -45, 0, 45, 90, 135; counter
// 0 comes last and is level again. A mode other than 0 or 1 keeps the previous path.
void ItemDot::ChoosePath(int counter) {
    if (SceneDeviceSPE::SharedOf(GetEngine())._mode == 0) {
        _greenLightPosition = {center.x + kStartMode0.x, center.y + kStartMode0.y};
        _greenLightVector = counter <= kLastLevelCounter ? kLevelStep : kSlopeStep;
    } else if (SceneDeviceSPE::SharedOf(GetEngine())._mode == 1) {
        _greenLightPosition = {center.x + kStartMode1.x, center.y + kStartMode1.y};
        _greenLightVector = kDiagonalStep;
    }
}

void ItemDot::GreenLightMovement() {
    if (!SceneDeviceSPE::SharedOf(GetEngine()).isOnStatic || SceneDeviceSPE::SharedOf(GetEngine())._startAnimation) {
        // The chain ends here with the lights hidden; a later step does not show them again, so a
        // restart needs Show(true) too.
        Show(false);
        return;
    }
    const int c = SceneDeviceSPE::SharedOf(GetEngine())._greenLightCounter;
    ChoosePath(c);
    SceneObject* head = Light(0);
    // Tail before middle before head: each light must take its leader's old position before that
    // leader moves.
    if (SceneObject* tail = Light(2); tail && Light(1))
        tail->transform.SetAnchoredPosition(Light(1)->transform.AnchoredPosition());
    if (SceneObject* middle = Light(1); middle && head)
        middle->transform.SetAnchoredPosition(head->transform.AnchoredPosition());
    if (head) {
        const Vec2 to =
            c == 1 ? _greenLightPosition * scale : head->transform.AnchoredPosition() + _greenLightVector * scale;
        head->transform.SetAnchoredPosition(to);
        Ref<ItemDot> self = this;
        // Without a head no timer is set, so the chain stops after this step.
        SceneDeviceSPE::StartTimer(
            *head, *this, kStepSeconds,
            SceneDeviceSPE::SharedOf(GetEngine())._diodeDelayTime / SceneDeviceSPE::SharedOf(GetEngine()).SpeedFactor(),
            [self] {
                if (ItemDot* dot = self.Get()) dot->GreenLightMovement();
            });
    }
    SceneDeviceSPE::SharedOf(GetEngine())._greenLightCounter = c + 1 > kLastCounter ? 0 : c + 1;
    ManagerSounds::PlayEffect(SceneDeviceSPE::BeepName(SceneDeviceSPE::SharedOf(GetEngine())._mode), false);
}

void ItemDot::PlaceAtStart() {
    ChoosePath(1);
    for (int i = 0; i < kTracerLights; ++i)
        if (SceneObject* light = Light(i)) light->transform.SetAnchoredPosition(_greenLightPosition * scale);
}

void ItemDot::Init() {
    const Vec2 origin{center.x, center.y};
    if (SceneObject* sprite = _spriteGreenLight.Get()) sprite->transform.SetAnchoredPosition(origin);
    for (int i = 0; i < kTracerLights; ++i)
        if (SceneObject* light = Light(i)) light->transform.SetAnchoredPosition(origin);
    if (Image* dot = Image_DotMain.Get()) dot->color = Color::White(0);
}

void ItemDot::Add() {
    SceneObject* sprite = _spriteGreenLight.Get();
    if (!sprite) return;
    const Vec2 at = sprite->transform.AnchoredPosition();
    sprite->transform.SetAnchoredPosition({at.x + kAddStep, 0});
}

}  // namespace ecto
