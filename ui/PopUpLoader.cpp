/*
 * Puts static calls in front of one registered loader, building on the inherited fade and state.
 * Message and MessageAndHide start the fade-in and then fill in the text, and the latter also
 * starts a routine that hides the loader later.
 */
#include "ui/PopUpLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"

namespace ecto {

PopUpLoader* PopUpLoader::Instance() { return Singleton<PopUpLoader>::Get(); }

void PopUpLoader::OnCreate() {
    // A loader that fails to register stops here and skips the base set-up that would hide it.
    if (!Singleton<PopUpLoader>::Register(*this)) return;
    PopUpBase::OnCreate();
}

void PopUpLoader::SetText(const std::string& message) {
    if (Text* t = Text_Message.Get()) t->text = message;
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
    p->Activate(true);
    p->SetText(message);
    p->DelayHide(time, false);
}

void PopUpLoader::HideS(bool anim) {
    PopUpLoader* p = Instance();
    if (!p || p->popUpState == POPUP_STATE::ACTIVE) return;
    p->Hide(anim);
}

void PopUpLoader::DelayHide(float time, bool animate) { GetEngine().StartRoutine(*this, AnimateOut(time, animate)); }

// Each call runs its own wait and none is cancelled, so an earlier one can hide a later message.
Routine PopUpLoader::AnimateOut(float time, bool animate) {
    co_await WaitSeconds{time};
    Hide(animate);
}

}  // namespace ecto
