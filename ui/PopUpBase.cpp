/*
 * Runs a pop-up's fades and keeps popUpState in step with them. Activate shows the content and
 * brings the group's alpha to 1; Hide disables the view, at once or after fading to 0. Both kill
 * the group's running tween before starting their own, and an animated change reaches its final
 * state in the completion callback.
 */
#include "ui/PopUpBase.h"

#include <cassert>
#include <utility>

#include "platform/core/Engine.h"

namespace ecto {

void PopUpBase::Init() { ViewDisable(); }

void PopUpBase::ViewEnable() { ViewBase::ViewEnable(); }

void PopUpBase::ViewDisable() {
    ViewBase::ViewDisable();
    // Set here so that Init, an immediate hide and a finished fade-out all end in the state from
    // which Activate works again.
    popUpState = POPUP_STATE::PASSIVE;
}

OpacityGroup& PopUpBase::Group() {
    OpacityGroup* g = CG_Content.Get();
    assert(g && "a pop-up fades through CG_Content: set it to the opacity group over its content");
    return *g;
}

void PopUpBase::Activate(bool animation) {
    if (popUpState == POPUP_STATE::ACTIVE) return;
    GetEngine().Ui().ClearFocus();  // what it covers can no longer be pressed
    ViewEnable();
    OpacityGroup& group = Group();
    TweenSystem& tweens = GetEngine().Tweens();
    if (animation) {
        popUpState = POPUP_STATE::IN_PROCESS;
        group.alpha = 0;
        // A fade-out begun during IN_PROCESS may still be running; its completion would disable
        // the view just enabled.
        tweens.KillTarget(group);
        TweenOptions fade;
        fade.onComplete = [self = Ref<PopUpBase>(this)] {  // held weakly: the group may outlive this pop-up
            if (PopUpBase* p = self.Get()) {
                p->EnableButtons(true);
                p->popUpState = POPUP_STATE::ACTIVE;
            }
        };
        tweens.Start(Fade(group, 1, kFadeSeconds), std::move(fade));
    } else {
        tweens.KillTarget(group);
        group.alpha = 1;
        EnableButtons(true);
        popUpState = POPUP_STATE::ACTIVE;
    }
}

void PopUpBase::Hide(bool animation) {
    if (popUpState == POPUP_STATE::PASSIVE) return;
    // Off before the fade starts, so the listed buttons cannot be pressed while the content fades.
    EnableButtons(false);
    OpacityGroup& group = Group();
    TweenSystem& tweens = GetEngine().Tweens();
    tweens.KillTarget(group);
    if (animation) {
        TweenOptions fade;
        fade.onComplete = [self = Ref<PopUpBase>(this)] {
            if (PopUpBase* p = self.Get()) {
                p->EnableButtons(false);
                p->ViewDisable();
            }
        };
        tweens.Start(Fade(group, 0, kFadeSeconds), std::move(fade));
    } else {
        ViewDisable();
    }
}

}  // namespace ecto
