#include "app/ProductEnum.h"

#include <array>

namespace ecto {

namespace {
// Indexed by the product's value.
constexpr std::array<ProductValue, 4> kProducts{{
    {"item_DetectorMain", "DetectorMain", "", 1},
    {"item_DetectorSoviet", "DetectorSoviet", "", 1},
    {"item_DetectorSPE", "DetectorSPE", "", 1},
    {"item_DetectorRadio", "DetectorRadio", "", 1},
}};
}  // namespace

const ProductValue* ProductEnum::GetProduct(AppProduct value) {
    auto i = static_cast<size_t>(static_cast<int32_t>(value));
    return i < kProducts.size() ? &kProducts[i] : nullptr;
}

std::string ProductEnum::SkinID(std::string_view productID) {
    int piece = 0;
    size_t start = 0;
    while (start <= productID.size()) {
        size_t end = productID.find('_', start);
        if (end == std::string_view::npos) end = productID.size();
        if (end > start && ++piece == 2) return std::string(productID.substr(start, end - start));
        start = end + 1;
    }
    return {};
}

}  // namespace ecto
