/*
 * Puts static calls in front of the one registered pop-up and leaves fades and state to PopUpBase.
 * Message and MessageAndHide activate the view, then set the translated text; the latter also
 * starts the AnimateOut routine, which waits and calls Hide. Progress moves the bar alone and
 * leaves the state untouched.
 */
#include "ui/PopUpLoader.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/core/Translations.h"

namespace ecto {

PopUpLoader* PopUpLoader::Instance() { return Singleton<PopUpLoader>::Get(); }

void PopUpLoader::OnCreate() {
    if (!Singleton<PopUpLoader>::Register(*this)) return;
    PopUpBase::OnCreate();
}

void PopUpLoader::SetText(const std::string& message) {
    if (Text* t = Text_Message.Get()) t->text = Tr(GetEngine(), message);
}

void PopUpLoader::Message(const std::string& message, bool loader) {
    PopUpLoader* p = Instance();
    if (!p || p->popUpState == POPUP_STATE::ACTIVE) return;
    p->Activate(true);
    p->SetText(message);
    if (SceneObject* dots = p->LoaderDots.Get()) dots->SetActive(loader);
}

void PopUpLoader::MessageAndHide(const std::string& message, float time) {
    PopUpLoader* p = Instance();
    if (!p) return;
    // Changes nothing when the loader is already ACTIVE, so the new text then appears without a
    // fade.
    p->Activate(true);
    p->SetText(message);
    p->DelayHide(time, false);
}

void PopUpLoader::HideS(bool anim) {
    PopUpLoader* p = Instance();
    if (!p || p->popUpState == POPUP_STATE::ACTIVE) return;
    p->Hide(anim);
}

void PopUpLoader::Progress(float fraction) {
    PopUpLoader* p = Instance();
    if (!p) return;
    SceneObject* track = p->GO_Progress.Get();
    if (!track) return;
    track->SetActive(fraction >= 0);
    // A fraction of 0.25 ends the fill a quarter along the track; 1.3 is clamped to the full
    // width.
    if (SceneObject* fill = p->RT_ProgressFill.Get())
        fill->transform.SetAnchors({0, 0}, {std::clamp(fraction, 0.0f, 1.0f), 1});
}

void PopUpLoader::DelayHide(float time, bool animate) { GetEngine().StartRoutine(*this, AnimateOut(time, animate)); }

Routine PopUpLoader::AnimateOut(float time, bool animate) {
    co_await WaitSeconds{time};
    Hide(animate);
}

}  // namespace ecto
