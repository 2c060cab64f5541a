#pragma once
// A row's button in the skin selector: the select mark on rows of other skins, the current-skin
// mark on the row of the skin in use. The same object carries the ButtonScale that takes the
// press (its onClick is bound to the row's Trigger_ButtonClick).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "shop/ButtonType.h"

namespace ecto {

class ButtonShop : public Component {
public:
    Ref<SceneObject> GO_Select;
    Ref<SceneObject> GO_Selected;

    // SELECTABLE shows both marks and enables the press; any other type is only stored.
    void SetButtonType(ButtonType buttonType);
    // For a SELECTABLE button: true shows the current-skin mark, false the select mark.
    void Select(bool bl);
    ButtonType Type() const { return _buttonType; }

private:
    ButtonType _buttonType = ButtonType::SELECTABLE;
};

}  // namespace ecto
