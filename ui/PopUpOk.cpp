/*
 * Shows one message at a time: the state checks drop a new message until the pop-up is PASSIVE,
 * and drop button presses until its fade-in has ended.
 */
#include "ui/PopUpOk.h"

#include "platform/core/Singleton.h"

namespace ecto {

PopUpOk* PopUpOk::Instance() { return Singleton<PopUpOk>::Get(); }

void PopUpOk::OnCreate() {
    if (!Singleton<PopUpOk>::Register(*this)) return;
    PopUpBase::OnCreate();
}

void PopUpOk::ActivateWithMessage(const std::string& message, const std::string& okValue) {
    if (popUpState != POPUP_STATE::PASSIVE) return;
    Activate(true);
    if (Text* t = Text_Ok.Get()) t->text = okValue;
    if (Text* t = Text_Message.Get()) t->text = message;
}

void PopUpOk::Button_Close() {
    if (popUpState != POPUP_STATE::ACTIVE) return;
    // Hiding without a fade makes the state PASSIVE before the callback runs, so a handler can
    // show the next message straight away.
    Hide(false);
    callBackClosed.Invoke();
}

}  // namespace ecto
