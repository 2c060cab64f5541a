/*
 * Switches content and buttons separately, so a view can be visible while its buttons are off;
 * empty references are skipped.
 */
#include "ui/ViewBase.h"

#include "platform/core/SceneObject.h"

namespace ecto {

void ViewBase::ViewEnable() {
    if (SceneObject* content = GO_Content.Get()) content->SetActive(true);
}

void ViewBase::ViewDisable() {
    if (SceneObject* content = GO_Content.Get()) content->SetActive(false);
}

void ViewBase::EnableButtons(bool on) {
    for (const Ref<Button>& b : arrayButtons)
        if (Button* button = b.Get()) button->SetInteractable(on);
}

// Does not check for duplicates: a button added twice is listed twice.
void ViewBase::AddButtonToList(SceneObject& go) {
    if (Button* button = go.Get<Button>()) arrayButtons.emplace_back(button);
}

}  // namespace ecto
