#pragma once
// One wing of the two-winged scanner: a row of LEDs along which a single lit LED chases from
// end to end, over and over. The chase is a self-rearming timer on each LED's own object (so
// the LEDs' fades on their sprites are never touched by it); it reads the scanner's shared
// state (SceneDeviceSPE's class-wide fields) at every step, so it speeds up as the reading
// rises and stops by itself once the wings are off or the start-up show begins.
#include <cstdint>
#include <vector>

#include "detectors/core/ItemDiod.h"
#include "platform/core/Component.h"

namespace ecto {

class ItemWing : public Component {
public:
    std::vector<Ref<ItemDiod>> arrayDiods;  // chase order
    int32_t _diodeNumber = 0;               // the LED the next chase step lights

    void Init();
    // Every LED to opacity 0 at once, whatever it was last set to; their isOn stays.
    void TurnOffDiods();
    // Ends the chase: stops the timers on every LED's object.
    void StopAnimations();
    void BlinkNew(float time);
    // One chase step: light this LED, and when its time is up put it out and take the next.
    void DiodeSequence();

private:
    void EndStep(int32_t index, float speed);
};

}  // namespace ecto
