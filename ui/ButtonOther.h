#pragma once
// The link button to the maker's other apps, in the main scene over every detector. Its look
// follows the preference "othersState", read when the button is created (the remote settings
// store a new value for the next start): 0 or absent hides it, 1 shows it with its alert badge
// at full size, 2 shows it and pulses the badge once (0.8 -> 1.2 -> 0.8, each half `fadeSpeed`
// seconds). A press hides it for good, switches the current detector off and opens the
// maker's app list in the helper plugin's web view, titled "You May Like".
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace ecto {

class ButtonOther : public Component {
public:
    static constexpr const char* kKeyOthersState = "othersState";
    static constexpr const char* kWebViewTitle = "You May Like";
    static constexpr const char* kAppStorePath = "/games/appStore/";

    float fadeSpeed = 0.5f;
    Ref<SceneObject> GO_Alert;

    void SetState(int state);
    void Button_Click();

    void OnCreate() override;
};

}  // namespace ecto
