/*
 * Derives a row's catalogue and skin ids from its product, passes selection state to its button,
 * and reports a press to whoever listens on callBackRow.
 */
#include "shop/ShopRow.h"

#include "app/ProductEnum.h"

namespace ecto {

std::string ShopRow::CatalogueID() const {
    const ProductValue* product = ProductEnum::GetProduct(productID);
    return product ? std::string(product->ProductID()) : std::string();
}

std::string ShopRow::SkinID() const { return ProductEnum::SkinID(CatalogueID()); }

// Leaves the button unselected, so the row in use needs SelectRow(true) afterwards.
void ShopRow::SyncRow() {
    if (ButtonShop* button = buttonAction.Get()) {
        button->SetButtonType(ButtonType::SELECTABLE);
        button->Select(false);
    }
}

void ShopRow::SelectRow(bool bl) {
    if (ButtonShop* button = buttonAction.Get()) button->Select(bl);
}

void ShopRow::Trigger_ButtonClick() { callBackRow.Invoke("Select", this); }

}  // namespace ecto
