#include "ui/ButtonOther.h"

#include <string>

#include "app/SceneMain.h"
#include "detectors/core/DeviceBase.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "services/ManagerPlugin.h"
#include "services/ManagerServer.h"

namespace ecto {

namespace {
constexpr float kPulseFrom = 0.8f, kPulseTo = 1.2f;
}

void ButtonOther::OnCreate() { SetState(GetEngine().Prefs().GetInt(kKeyOthersState, 0)); }

void ButtonOther::SetState(int state) {
    SceneObject* alert = GO_Alert.Get();
    TweenSystem& tweens = GetEngine().Tweens();
    switch (state) {
        case 0:
            if (alert) {
                tweens.KillTarget(*alert);
                alert->transform.SetLocalScale({0, 0});
            }
            Object().SetActive(false);
            break;
        case 1:
            if (alert) {
                tweens.KillTarget(*alert);
                alert->transform.SetLocalScale({1, 1});
            }
            break;
        case 2:
            if (alert) {
                // One pulse: out and back, then it rests at the smaller size.
                alert->transform.SetLocalScale({kPulseFrom, kPulseFrom});
                tweens.Start(ScaleTo(*alert, {kPulseTo, kPulseTo}, fadeSpeed),
                             {.loops = 2, .loopType = LoopType::Yoyo});
            }
            break;
        default:
            break;  // a value this build does not know: the button stays as the scene made it
    }
}

void ButtonOther::Button_Click() {
    Engine& engine = GetEngine();
    SetState(0);
    engine.Prefs().SetInt(kKeyOthersState, 0);
    if (SceneMain* main = SceneMain::Instance())
        if (auto* detector = dynamic_cast<DeviceBase*>(main->sceneSkin.Get())) detector->TurnOff();
    const std::string base = engine.GetConfig().GetString("server_base_address");
    const ManagerServer* server = ManagerServer::Instance();
    if (base.empty() || !server) {
        // Without the maker's address there is no page to show; the button still goes away.
        engine.GetLog().Warn("The other apps page is not opened: no server_base_address is set");
        return;
    }
    if (!ManagerServer::IsSafeSettingsID(server->settingsID)) {
        engine.GetLog().Warn("The other apps page is not opened: the settings id is not a plain name");
        return;
    }
    ManagerPlugin::CreateWebView(kWebViewTitle, base + kAppStorePath + server->settingsID);
}

}  // namespace ecto
