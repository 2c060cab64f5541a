#pragma once
// A view that fades its content in and out (0.1 s) through an opacity group and tracks its
// state. A fade is always ended by the next Activate or Hide that acts; its completion steps run
// only if no such call came first.
//
//   PASSIVE     Activate(true)  -> IN_PROCESS, ACTIVE when the fade-in ends
//   PASSIVE     Activate(false) -> ACTIVE
//   IN_PROCESS  Activate(true)  -> IN_PROCESS, fade restarted from opacity 0
//   IN_PROCESS  Activate(false) -> ACTIVE at once
//   ACTIVE      Activate(...)   -> no change
//   ACTIVE, IN_PROCESS  Hide(true)  -> unchanged while fading out, then PASSIVE
//   ACTIVE, IN_PROCESS  Hide(false) -> PASSIVE at once
//   PASSIVE     Hide(...)       -> no change
#include "platform/core/OpacityGroup.h"
#include "ui/POPUP_STATE.h"
#include "ui/ViewBase.h"

namespace ecto {

class PopUpBase : public ViewBase {
public:
    static constexpr float kFadeSeconds = 0.1f;

    POPUP_STATE popUpState = POPUP_STATE::PASSIVE;
    float backOpacity = 0.6f;  // how dark the scene makes the backdrop behind the content
    Ref<OpacityGroup> CG_Content;

    // Every pop-up starts hidden and PASSIVE.
    void Init() override;
    void ViewEnable() override;
    void ViewDisable() override;
    virtual void Activate(bool animation);
    virtual void Hide(bool animation);
    // Bound to a close button in the scene.
    void Trigger_ButtonClose(bool bl) { Hide(bl); }

    void OnCreate() override { Init(); }

private:
    OpacityGroup& Group();
};

}  // namespace ecto
