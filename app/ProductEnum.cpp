#include "app/ProductEnum.h"

#include <array>

namespace ecto {

namespace {
// The catalogue: one row per skin, in value order (the order the selector lists them; the first
// is the default skin). A new skin is one row here and one value in AppProduct.
struct Row {
    AppProduct product;
    ProductValue value;
};
constexpr std::array kRows{
    Row{AppProduct::ITEM_DETECTORMAIN, {"item_DetectorMain", "DetectorMain", "", 1}},
    Row{AppProduct::ITEM_DETECTORSOVIET, {"item_DetectorSoviet", "DetectorSoviet", "", 1}},
    Row{AppProduct::ITEM_DETECTORSPE, {"item_DetectorSPE", "DetectorSPE", "", 1}},
    Row{AppProduct::ITEM_DETECTORRADIO, {"item_DetectorRadio", "DetectorRadio", "", 1}},
};

constexpr bool InValueOrder() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (static_cast<size_t>(kRows[i].product) != i) return false;
    return true;
}
static_assert(InValueOrder(), "the catalogue's rows are indexed by the product's value");
}  // namespace

const ProductValue* ProductEnum::GetProduct(AppProduct value) {
    auto i = static_cast<size_t>(static_cast<int32_t>(value));
    return i < kRows.size() ? &kRows[i].value : nullptr;
}

std::vector<AppProduct> ProductEnum::Catalogue() {
    std::vector<AppProduct> all;
    all.reserve(kRows.size());
    for (const Row& r : kRows) all.push_back(r.product);
    return all;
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
