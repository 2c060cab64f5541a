#pragma once
// Sharing through the native helper plugin: the share text goes to CommonHelper.IntentShare.
// Registers on its first frame, not at creation.
#include <string>

#include "platform/core/Component.h"

namespace ecto {

class Config;

class ManagerSocial : public Component {
public:
    // The share call's class is fixed: it does not follow ManagerPlugin.prefix.
    static constexpr const char* kShareClass = "korvane.app.helperplugin.CommonHelper";

    static ManagerSocial* Instance();

    // Shares the app's share text; the main controller calls it when a detector raises "Share".
    void ShareFacebook();
    // The setting share_text, or when it is empty the hashtags and the share page's address
    // (the hashtags alone when no server address is set).
    static std::string ShareText(Engine& engine);

    void OnCreate() override;
    void OnFirstFrame() override;
};

}  // namespace ecto
