#pragma once
// The remote settings client: fetches the app's settings once per start and holds the app's
// two identifiers that other code builds addresses from.
//
// Not built yet: InitContent requests nothing and says so in one log line.
#include <string>

#include "platform/core/Component.h"

namespace ecto {

class ManagerServer : public Component {
public:
    static ManagerServer* Instance();

    std::string androidAppID;  // the app's id in the phone's app store (the rate button's page)
    std::string settingsID;    // the app's id on the maker's web server

    // Starts the settings request; the main controller calls it once, on its first frame.
    void InitContent();

    void OnCreate() override;
};

}  // namespace ecto
