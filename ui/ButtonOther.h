#pragma once
// The link button to the maker's other apps, in the main scene over every detector. Its look
// follows the preference "othersState", read when the button is created (the remote settings
// store a new value for the next start): 0 or absent hides it, 1 shows it with its alert badge
// at full size, 2 shows it and pulses the badge once (0.8 -> 1.2 -> 0.8, each half `fadeSpeed`
// seconds). A press hides it for good and then runs `openOtherApps`, which its builder hands it
// (the main controller's: switch the current detector off, open the maker's app list in the
// helper plugin's web view), so that a widget knows no scene, detector or service.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace ecto {

class ButtonOther : public Component {
public:
    static constexpr const char* kKeyOthersState = "othersState";

    float fadeSpeed = 0.5f;
    Ref<SceneObject> GO_Alert;
    // What a press does beyond hiding the button; set by the builder.
    std::function<void()> openOtherApps;

    void SetState(int state);
    void Button_Click();

    void OnCreate() override;
};

}  // namespace ecto
