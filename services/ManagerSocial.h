#pragma once
// Sharing through the native helper plugin. Registers on its first frame, not at creation.
//
// Not built yet: ShareFacebook shares nothing and says so in one log line.
#include "platform/core/Component.h"

namespace ecto {

class ManagerSocial : public Component {
public:
    static ManagerSocial* Instance();

    // Shares the app's share text; the main controller calls it when a detector raises "Share".
    void ShareFacebook();

    void OnFirstFrame() override;
};

}  // namespace ecto
