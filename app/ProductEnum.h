#pragma once
// Lookups on the catalogue's products: the record of a product, and the skin id a product id
// carries ("item_DetectorSPE" -> "DetectorSPE"). A skin id names its scene "Scene_" + id, whose
// controller object carries the same name.
#include <string>
#include <string_view>
#include <vector>

#include "app/AppProduct.h"
#include "app/ProductValue.h"

namespace ecto {

class ProductEnum {
public:
    // The record bound to `value`, or nullptr for a value without one.
    static const ProductValue* GetProduct(AppProduct value);
    // Every product with a record, in value order: the skin catalogue.
    static std::vector<AppProduct> Catalogue();
    // The second piece of `productID` split at every '_' (empty pieces dropped); empty when
    // there is no second piece.
    static std::string SkinID(std::string_view productID);
    static std::string SceneName(std::string_view skinID) { return "Scene_" + std::string(skinID); }
};

}  // namespace ecto
