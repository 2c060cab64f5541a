#pragma once
// The scanner's radar display: a main dot whose opacity the scanner animates, and three green
// tracer lights (a head and two that trail one and two steps behind) stepping along a fixed
// path, one step per beep. The path depends on the scan mode:
//   mode 0: from (-135, 80) level to the right, then sloping down to (135, -60);
//   mode 1: from (125, 80) diagonally down to the left, to (-163, -88).
// The head jumps back to the start when the step counter comes round to 1. Positions are the
// lights' anchored positions (relative to their anchors), times `scale`.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Image.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace ecto {

class ItemDot : public Component {
public:
    static constexpr int kTracerLights = 3;

    Ref<SceneObject> _spriteGreenLight;               // where the scanner's dot flashes run
    Ref<Image> Image_DotMain;                         // the main dot
    std::vector<Ref<SceneObject>> _arrayGreenLights;  // [0] the head, [1] and [2] follow
    Vec2 _greenLightPosition{};                       // start of the current path
    Vec2 _greenLightVector{};                         // one step of it
    bool isOn = true;                                 // the tracer lights are shown
    float scale = 1;
    Vec3 center{};

    void Show(bool bl);
    // One tracer step; schedules the next one, unless the scanner is off or starting.
    void GreenLightMovement();
    // The three tracer lights at the first point of the current scan mode's path.
    void PlaceAtStart();
    void Init();
    void Add();

private:
    SceneObject* Light(int i) const;
    void ChoosePath(int counter);
};

}  // namespace ecto
