#pragma once
// The bridge to the maker's native helper plugin (web views, image downloads, vibration,
// proximity sensor) and the camera flashlight.
//
// Not built yet: this manager only registers, so the main scene already holds it.
#include "platform/core/Component.h"

namespace ecto {

class ManagerPlugin : public Component {
public:
    static ManagerPlugin* Instance();

    void OnCreate() override;
};

}  // namespace ecto
