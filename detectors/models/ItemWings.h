#pragma once
// The scanner's pair of wings. They are mirror images hinged at their tops: the right wing
// turns to z = a and the left to z = -a for the same opening a (0 = closed). Opening runs on
// the right wing's object, the start-up blink timer on the left wing's, so neither stops the
// other.
#include <cstdint>

#include "detectors/models/ItemWing.h"
#include "platform/core/Component.h"

namespace ecto {

class ItemWings : public Component {
public:
    Ref<ItemWing> ItemWing_Left;
    Ref<ItemWing> ItemWing_Right;
    int32_t _blinkRepeats = 0;

    void Init();
    // Both wings from where the right one stands now to `angle` degrees over `time`, linearly;
    // a new call replaces a running one from the current angle.
    void RotateTo(float time, float angle);
    void DiodeSequence();
    void TurnOffDiods();
    void StopAnimations();
    // Ends the start-up blinks: the timer that starts the next one (the LEDs' fades are
    // TurnOffDiods' to end).
    void StopBlinks();
    // Every LED blinks three times, 1.01 s apart, whatever `count` says.
    void BlinkRepeat(int32_t count);
    void BlinkRepeatAnim();

private:
    template <class Fn>
    void ForBoth(Fn&& fn);
};

}  // namespace ecto
