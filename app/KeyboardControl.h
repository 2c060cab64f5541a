#pragma once
// Keys for everything, in the main scene: one place decides what a key does, by what is on top.
//
//   Tab, Shift+Tab   move the focus ring over the buttons a touch could reach now
//   Enter, Space     press the focused button; else, from the top down:
//                      an interstitial takes both (a phone's ad ignores them too)
//                      a pop-up: Enter closes it (the notice's OK, the sound switches, the
//                      rate suggestion)
//                      the skin selector: choose the centred row
//                      the detector: its power button, on or off
//   Escape           an interstitial: closes it once its close button shows; a pop-up: closes
//                    it; the skin selector: Back
//   arrows           (not here) move the selected control: sliders, knobs, the selector's strip
//
// Every press goes through the ordinary touch path at the button's centre, so a key does exactly
// what a tap would: the same handlers, the same refusals while a pop-up fades in or a cover
// lies over the button.
#include <string>

#include "platform/core/Component.h"

namespace ecto {

class PopUpBase;

class KeyboardControl : public Component {
public:
    // The handlers a pop-up's close button is bound to.
    static constexpr const char* kCloseHandlers[] = {"Button_Close", "Trigger_ButtonClose"};

    void OnCreate() override;
    // One key, by the app's key name (KeyNames); true when something took it.
    bool Key(const std::string& key);

private:
    static PopUpBase* TopPopUp(Engine& engine);
    bool ClosePopUp(PopUpBase& popUp);
    bool PressPower();
};

}  // namespace ecto
