/*
 * Registers InitHelper with the Java bridge: the first call logs that no reports will come, and
 * every call returns an empty value.
 */
#include "platform/bridge/ProximitySensorHelperStandIn.h"

#include "platform/core/Log.h"

namespace ecto {

namespace {
#ifdef __EMSCRIPTEN__
constexpr const char* kNoSensorLine = "No proximity sensor in the browser: no proximity reports will come";
#else
constexpr const char* kNoSensorLine = "No proximity sensor on this desktop: no proximity reports will come";
#endif
}  // namespace

void ProximitySensorHelperStandIn::Define(JavaBridge& bridge) {
    // The handler holds `this` and `bridge` without owning them, so both must outlive its
    // registration.
    bridge.DefineStatic(kClassName, "InitHelper", [this, &bridge](std::span<const JavaValue>) {
        if (!_told) bridge.GetLog().Write(kNoSensorLine);
        _told = true;
        return JavaValue{};
    });
}

}  // namespace ecto
