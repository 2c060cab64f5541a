/*
 * Switches the two marks of a row button; both methods change the scene only for a SELECTABLE one,
 * and an unset mark is skipped.
 */
#include "shop/ButtonShop.h"

#include "ui/ButtonScale.h"

namespace ecto {

namespace {
void Show(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* object = o.Get()) object->SetActive(on);
}
}  // namespace

void ButtonShop::SetButtonType(ButtonType buttonType) {
    _buttonType = buttonType;
    if (buttonType != ButtonType::SELECTABLE) return;
    // Both marks stay on until Select leaves one.
    Show(GO_Select, true);
    Show(GO_Selected, true);
    if (ButtonScale* press = Object().Get<ButtonScale>()) press->Enable(true);
}

void ButtonShop::Select(bool bl) {
    if (_buttonType != ButtonType::SELECTABLE) return;
    Show(GO_Select, !bl);
    Show(GO_Selected, bl);
}

}  // namespace ecto
