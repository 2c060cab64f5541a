#pragma once
// The desktop stand-in of the helper plugin's korvane.app.helperplugin.CameraHelper.
//
// Implemented:
//   - InitHelper(objectName): remembers where reports go
//   - Vibrate(): a short rumble of a connected game controller, else a brief shake of the
//     window (the BridgeHost's choice); recorded as {"type":"vibrate","felt":...}
// Missing:
//   - headless runs feel nothing: the vibration is recorded only
#include <string>

#include "platform/bridge/JavaBridge.h"

namespace ecto {

class CameraHelperStandIn : public JavaStandIn {
public:
    static constexpr const char* kClassName = "korvane.app.helperplugin.CameraHelper";
    static constexpr int kVibrateMilliseconds = 300;

    void Define(JavaBridge& bridge);
    const std::string& ReportsTo() const { return _reportsTo; }

private:
    std::string _reportsTo;
};

}  // namespace ecto
