/*
 * Registers an InitHelper that ignores its arguments and logs the lack of a sensor on the first
 * call; _told silences later ones.
 */
#include "platform/bridge/ProximitySensorHelperStandIn.h"

#include "platform/core/Log.h"

namespace ecto {

void ProximitySensorHelperStandIn::Define(JavaBridge& bridge) {
    bridge.DefineStatic(kClassName, "InitHelper", [this, &bridge](std::span<const JavaValue>) {
        if (!_told) bridge.GetLog().Write("No proximity sensor on this desktop: no proximity reports will come");
        _told = true;
        return JavaValue{};
    });
}

}  // namespace ecto
