/*
 * Routes both states through Show, which always gives the two pictures opposite active flags in
 * the same call.
 */
#include "detectors/core/ItemBulb.h"

#include <cassert>

namespace ecto {

void ItemBulb::OnFirstFrame() { Off(); }

void ItemBulb::On() { Show(true); }

void ItemBulb::Off() { Show(false); }

void ItemBulb::Show(bool on) {
    assert(GO_On && GO_Off && "ItemBulb needs GO_On and GO_Off set in the scene");
    if (GO_On) GO_On->SetActive(on);
    if (GO_Off) GO_Off->SetActive(!on);
}

}  // namespace ecto
