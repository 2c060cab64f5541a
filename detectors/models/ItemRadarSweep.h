#pragma once
// The wing scanner's radar sweep: a wedge of light on the radar's face that turns clockwise
// while the scanner is on and fades out when it is switched off. Only a look: it reads the
// scanner's power and nothing reads it.
#include "platform/core/Component.h"
#include "platform/core/Image.h"

namespace ecto {

class ItemRadarSweep : public Component {
public:
    static constexpr float kDegreesPerSecond = 120;  // a turn every 3 s
    static constexpr float kFadeSeconds = 0.4f;

    Ref<Image> Image_Sweep;  // the wedge, on this object: it turns about the rectangle's centre

    void OnFrame() override;
};

}  // namespace ecto
