/*
 * Gates and runs the settings download: InitContent checks the configuration, then starts the
 * RequestSettings coroutine, which waits for the answer and passes its body to
 * ServerSettings::Apply. The coroutine repeats none of those checks, so it must be started only
 * through InitContent. Results leave through the engine's preferences and meter tuning, not
 * through this object.
 */
#include "services/ManagerServer.h"

#include <memory>

#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "services/ServerSettings.h"

namespace ecto {

ManagerServer* ManagerServer::Instance() { return Singleton<ManagerServer>::Get(); }

void ManagerServer::OnCreate() { Singleton<ManagerServer>::Register(*this); }

bool ManagerServer::IsSafeSettingsID(std::string_view id) {
    // The dot names need their own test, since the loop accepts dots: "a.b" passes, ".." stops
    // here, "a/b" fails at the slash.
    if (id.empty() || id == "." || id == "..") return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void ManagerServer::InitContent() {
    Engine& engine = GetEngine();
    if (engine.GetConfig().GetString("server_base_address").empty()) {
        engine.GetLog().Write("ManagerServer: remote settings not requested: no server_base_address is set");
        return;
    }
    if (!IsSafeSettingsID(settingsID)) {
        // The id itself is not echoed: it is outside input and may hold anything.
        engine.GetLog().Write(
            "ManagerServer: remote settings not requested: the settings id may hold only letters, digits, '.', '_' "
            "and '-'");
        return;
    }
    engine.StartRoutine(*this, RequestSettings());
}

Routine ManagerServer::RequestSettings() {
    Engine& engine = GetEngine();
    // Later requests reuse this client, so a changed tls_ca_file has no effect after the first.
    if (!_http) {
        HttpOptions options;
        options.caFile = engine.GetConfig().GetString("tls_ca_file");
        _http = std::make_unique<HttpClient>(engine, std::move(options));
    }
    const std::string url = engine.GetConfig().GetString("server_base_address") + "/games/settings/" + settingsID;
    std::shared_ptr<HttpRequest> request = _http->Get(url);
    co_await WaitFor{request};
    if (!request->Succeeded()) co_return;
    std::string refused;
    // The outcome is dropped; a non-empty `refused` doesn't mean nothing was stored. With
    // "timeforinterstitial" at 1e10, an earlier valid "canShowRate" is already saved.
    ServerSettings::Apply(request->Body(), engine.Prefs(), engine.GetRandom(), DataParamsMainDevice::Of(engine),
                          &refused);
    if (!refused.empty()) engine.GetLog().Warn("ManagerServer: settings value refused: " + refused);
}

}  // namespace ecto
