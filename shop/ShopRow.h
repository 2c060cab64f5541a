#pragma once
// One row of the skin selector: the catalogue product it stands for and its button. Pressing
// the button raises "Select" with the row through callBackRow, which the selector takes.
#include <string>

#include "app/AppProduct.h"
#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shop/ButtonShop.h"

namespace ecto {

class ShopRow : public Component {
public:
    AppProduct productID = AppProduct::ITEM_DETECTORMAIN;
    Ref<ButtonShop> buttonAction;
    Action<std::string, ShopRow*> callBackRow;

    // The part of the product's catalogue id after the underscore ("item_DetectorSoviet" gives
    // "DetectorSoviet"); empty for a product without a catalogue record.
    std::string SkinID() const;
    // The product's catalogue id, empty without a record.
    std::string CatalogueID() const;

    void SyncRow();
    void SelectRow(bool bl);
    void Trigger_ButtonClick();
};

}  // namespace ecto
