#pragma once
// The remote settings client: fetches the app's settings once per start from the maker's web
// server and stores what they carry (the other-apps badge state, the interstitial cool-down,
// the rate flag, an EMF-meter parameter set; see ServerSettings), and holds the app's two
// identifiers that other code builds addresses from.
//
// The address is the `server_base_address` setting + "/games/settings/" + `settingsID`. No base
// address (the default) means no request, said in one log line, so a run without a network or
// a server behaves like a run whose request failed. A `settingsID` with anything other than
// letters, digits, '.', '_' and '-' (or one of "." and "..", which a URL resolves away) is
// refused the same way: it must not be able to change the path. Request failures are silent
// beyond the network layer's own record.
//
// The publisher's wallpaper list (`arrayWallpapers`, fetched from a second server over plain
// HTTP) is not built: nothing in the app starts that request or reads the list, and this app
// fetches over https only. The field stays so scenes and tools can name it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/net/HttpClient.h"

namespace ecto {

class ManagerServer : public Component {
public:
    static ManagerServer* Instance();

    std::string androidAppID;                  // the app's id in the phone's app store (the rate button's page)
    std::string settingsID;                    // the app's id on the maker's web server
    std::vector<std::string> arrayWallpapers;  // never filled: see the top of this file

    // Starts the settings request; the main controller calls it once, on its first frame.
    void InitContent();

    // Whether `id` may end the settings path as it is.
    static bool IsSafeSettingsID(std::string_view id);

    void OnCreate() override;

private:
    Routine RequestSettings();

    std::unique_ptr<HttpClient> _http;  // made on the first request, with the settings' CA file
};

}  // namespace ecto
