#include "ui/ButtonOther.h"

#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"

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
    SetState(0);
    GetEngine().Prefs().SetInt(kKeyOthersState, 0);
    if (openOtherApps) openOtherApps();
}

}  // namespace ecto
