#pragma once
// The catalogue's products, one per detector skin, in catalogue order.
#include <cstdint>

namespace ecto {

enum class AppProduct : int32_t {
    ITEM_DETECTORMAIN = 0,
    ITEM_DETECTORSOVIET = 1,
    ITEM_DETECTORSPE = 2,
    ITEM_DETECTORRADIO = 3,
};

}  // namespace ecto
