/*
 * Registers two static methods as closures on the bridge: one keeps the report target in this
 * object, the other passes a buzz to the host and records the outcome.
 */
#include "platform/bridge/CameraHelperStandIn.h"

#include "platform/bridge/BridgeHost.h"
#include "platform/core/Engine.h"

namespace ecto {

void CameraHelperStandIn::Define(JavaBridge& bridge) {
    bridge.DefineStatic(kClassName, "InitHelper", [this](std::span<const JavaValue> args) {
        _reportsTo = args.empty() ? std::string() : args[0].Text();
        return JavaValue{};
    });
    bridge.DefineStatic(kClassName, "Vibrate", [&bridge](std::span<const JavaValue>) {
        // Without a host the text stays empty, which is recorded as "none".
        std::string felt = bridge.Host() ? bridge.Host()->Vibrate(kVibrateMilliseconds) : std::string();
        bridge.GetEngine().Recorder().Record(
            JsonLine().Str("type", "vibrate").Str("felt", felt.empty() ? "none" : felt).Done());
        return JavaValue{};
    });
}

}  // namespace ecto
