#pragma once
// Keeps the managers' object (and the managers under it) alive across scene loads and unloads.
#include "platform/core/Component.h"

namespace ecto {

class Manager : public Component {
public:
    static Manager* Instance();
    void OnCreate() override;
};

}  // namespace ecto
