#pragma once
// On the first start, tells the user in the OK pop-up that Ectometer is entertainment: it
// simulates its readings and detects nothing. Once the user has closed it, it never shows again.
#include "platform/core/Component.h"
#include "platform/core/Translations.h"

namespace ecto {

class EntertainmentNotice : public Component {
public:
    static constexpr const char* kKeyShown = "EntertainmentNoticeShown";
    static constexpr const char* kCaption = TrNoop("OK");
    static constexpr const char* kMessage = TrNoop(
        // TRANSLATORS: the first-start notice. Keep its meaning exactly: the readings are
        // simulated and the app detects nothing. "F1" is the key's name.
        "Just for fun! Ectometer simulates its readings and detects nothing: no ghosts, no spirits, "
        "no fields. Enjoy the show.\nWith a keyboard, F1 lists the keys.");

    void OnFirstFrame() override;

private:
    void Closed();
};

}  // namespace ecto
