#pragma once
// The loading overlay's dots: each brightens in turn, driven by one endless number tween that
// runs only while the dots are shown.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Image.h"
#include "platform/core/TweenSystem.h"

namespace ecto {

class LoaderDotsPulse : public Component {
public:
    std::vector<Ref<Image>> dots;
    float period = 1.2f;     // seconds for the light to travel over every dot once
    float dimAlpha = 0.25f;  // a dot the light is not on

    void OnFrame() override;

private:
    void Light(float position);

    TweenHandle _tween{};
};

}  // namespace ecto
