#pragma once
// A message pop-up with one button whose caption is set per message.
#include <string>

#include "platform/core/Action.h"
#include "platform/core/Text.h"
#include "ui/PopUpBase.h"

namespace ecto {

class PopUpOk : public PopUpBase {
public:
    Ref<Text> Text_Message;
    Ref<Text> Text_Ok;
    // Raised after the button has closed the pop-up, so a caller can remember that its message
    // was seen.
    Action<> callBackClosed;

    static PopUpOk* Instance();

    // Only while PASSIVE: fades in with `message` and the button caption `okValue`.
    void ActivateWithMessage(const std::string& message, const std::string& okValue);
    // Only while ACTIVE: hides at once. Bound to the pop-up's button.
    void Button_Close();

    void OnCreate() override;
};

}  // namespace ecto
