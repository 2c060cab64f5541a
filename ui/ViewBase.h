#pragma once
// A view: shows or hides its content object as a whole and switches a list of push buttons on
// or off together.
#include <vector>

#include "platform/core/Button.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ecto {

class SceneObject;

class ViewBase : public Component {
public:
    Ref<SceneObject> GO_Content;
    std::vector<Ref<Button>> arrayButtons;

    virtual void Init() {}
    // Activates GO_Content and everything under it.
    virtual void ViewEnable();
    virtual void ViewDisable();

    // Sets the interactable flag of every listed button, in list order.
    void EnableButtons(bool on);
    // Appends the push button that `go` carries; an object without one is ignored.
    void AddButtonToList(SceneObject& go);
};

}  // namespace ecto
