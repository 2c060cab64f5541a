#pragma once
// The desktop stand-in of the helper plugin's korvane.app.helperplugin.ProximitySensorHelper.
// A desktop has no proximity sensor: InitHelper says so once in the log and no report is
// ever sent.
#include <string>

#include "platform/bridge/JavaBridge.h"

namespace ecto {

class ProximitySensorHelperStandIn : public JavaStandIn {
public:
    static constexpr const char* kClassName = "korvane.app.helperplugin.ProximitySensorHelper";

    void Define(JavaBridge& bridge);

private:
    bool _told = false;
};

}  // namespace ecto
