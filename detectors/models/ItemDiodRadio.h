#pragma once
// The radio's four diode looks, as the scene author keeps them together: the yellow lit and
// unlit pictures and those of the direction diode. A record for the scene; the radio's
// controller drives its own sprites and does not read it.
#include <string>

#include "platform/core/Component.h"

namespace ecto {

class ItemDiodRadio : public Component {
public:
    std::string spriteYellowOn;
    std::string spriteYellowOff;
    std::string spriteActiveOn;
    std::string spriteActiveOff;
};

}  // namespace ecto
