#include "app/EntertainmentNotice.h"

#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "ui/PopUpOk.h"

namespace ecto {

void EntertainmentNotice::OnFirstFrame() {
    if (GetEngine().Prefs().GetInt(kKeyShown, 0) == 1) return;
    PopUpOk* popUp = PopUpOk::Instance();
    if (!popUp || popUp->popUpState != POPUP_STATE::PASSIVE) {
        GetEngine().GetLog().Warn("The entertainment notice is not shown: no OK pop-up is free for it");
        return;
    }
    popUp->callBackClosed.Subscribe(
        *this, [this] { Closed(); }, "EntertainmentNotice");
    popUp->ActivateWithMessage(Tr(GetEngine(), kMessage), Tr(GetEngine(), kCaption));
}

void EntertainmentNotice::Closed() {
    // Stored only once the user has dismissed it, so a start cut short shows it again.
    GetEngine().Prefs().SetInt(kKeyShown, 1);
    if (PopUpOk* popUp = PopUpOk::Instance()) popUp->callBackClosed.Unsubscribe(static_cast<const Slotted*>(this));
}

}  // namespace ecto
