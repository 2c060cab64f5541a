#pragma once
// The catalogue's products, one per row of the skin table (app/SkinTable.h), in its order: a
// product's value is its row's position. These four name the app's first four rows; a further
// skin needs no name here (its product is its position, static_cast<AppProduct>(4) ...).
#include <cstdint>

namespace ecto {

enum class AppProduct : int32_t {
    ITEM_DETECTORMAIN = 0,
    ITEM_DETECTORSOVIET = 1,
    ITEM_DETECTORSPE = 2,
    ITEM_DETECTORRADIO = 3,
};

}  // namespace ecto
