#pragma once
#include "platform/core/Component.h"

namespace ecto {

// An opacity group: its alpha, 0 to 1, applies to the whole subtree below its object.
// blocksTouches false lets touches pass through the subtree.
class OpacityGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksTouches = true;
};

}  // namespace ecto
