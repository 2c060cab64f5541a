#include "app/ProductEnum.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/SkinTable.h"

namespace ecto {

namespace {
// One record per row of the skin table, in row order (the order the selector lists them; the
// first is the default skin): the product id "item_" + skin id, named after the skin. Built at
// compile time, so the records' texts live as long as the program.
template <size_t I>
inline constexpr auto kProductIdText = [] {
    constexpr std::string_view prefix = "item_";
    std::array<char, prefix.size() + kSkins[I].id.size()> text{};
    std::copy(prefix.begin(), prefix.end(), text.begin());
    std::copy(kSkins[I].id.begin(), kSkins[I].id.end(), text.begin() + prefix.size());
    return text;
}();

template <size_t... I>
constexpr std::array<ProductValue, kSkinCount> MakeRecords(std::index_sequence<I...>) {
    return {ProductValue(std::string_view(kProductIdText<I>.data(), kProductIdText<I>.size()), kSkins[I].id, "", 1)...};
}
constexpr std::array<ProductValue, kSkinCount> kRecords = MakeRecords(std::make_index_sequence<kSkinCount>());

// The enumeration names the first four rows.
static_assert(kSkins[static_cast<size_t>(AppProduct::ITEM_DETECTORMAIN)].id == "DetectorMain");
static_assert(kSkins[static_cast<size_t>(AppProduct::ITEM_DETECTORSOVIET)].id == "DetectorSoviet");
static_assert(kSkins[static_cast<size_t>(AppProduct::ITEM_DETECTORSPE)].id == "DetectorSPE");
static_assert(kSkins[static_cast<size_t>(AppProduct::ITEM_DETECTORRADIO)].id == "DetectorRadio");
}  // namespace

const ProductValue* ProductEnum::GetProduct(AppProduct value) {
    auto i = static_cast<size_t>(static_cast<int32_t>(value));
    return i < kSkinCount ? &kRecords[i] : nullptr;
}

std::vector<AppProduct> ProductEnum::Catalogue() {
    std::vector<AppProduct> all;
    all.reserve(kSkinCount);
    for (size_t i = 0; i < kSkinCount; ++i) all.push_back(static_cast<AppProduct>(i));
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
