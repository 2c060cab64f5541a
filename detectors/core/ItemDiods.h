#pragma once
// A row of LEDs, index 0 the first to light (the lowest reading), with the start-up wave:
// each LED blinks three times, LED i starting i x 0.1 s after the first.
#include <vector>

#include "detectors/core/ItemDiod.h"
#include "platform/core/Routine.h"

namespace ecto {

class ItemDiods : public Component {
public:
    // The most recently created row, or nullptr once it is gone.
    static ItemDiods* instance() { return _instance.Get(); }

    std::vector<Ref<ItemDiod>> arrayDiods;
    float delay = 0.2f;
    float bulbSequenceSpeed = 1;  // the starting sequence steps every delay x bulbSequenceSpeed

    void OnCreate() override;

    // The first `lastindex` LEDs on, the rest off (0.1 s fades); LEDs already right are left alone.
    void TurnOnDiods(int lastindex);
    // Every LED fades out over its own timeFadeOut.
    void ResetTurnOffDiods();
    // Starts the start-up wave (earlier waves keep running).
    void Activate();
    Routine DelayBlink(Ref<ItemDiod> itemDiod, float delay);
    // Ends the wave at once (pending LEDs never blink) and fades every LED out over 0.2 s.
    void FadeOutAll();
    // Three passes of lighting the LEDs one by one and then all off.
    void Starting();
    virtual Routine StartingSequence();

private:
    static inline Ref<ItemDiods> _instance;
    std::vector<RoutineHandle> _arrayRoutineLights;  // the waves' routines, until FadeOutAll
};

}  // namespace ecto
