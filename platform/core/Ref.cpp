/*
 * Hands out and recycles handle slots: the index freed last is reused first, and its raised
 * generation keeps older ids from matching.
 */
#include "platform/core/Ref.h"

#include <cassert>

namespace ecto {

SlotTable::Id SlotTable::Acquire(void* object) {
    auto& s = _slots;
    auto& free = _free;
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].object = object;
    return {index, s[index].generation};
}

void SlotTable::Release(Id id) {
    auto& s = _slots;
    assert(id.index != 0 && id.index < s.size() && s[id.index].generation == id.generation &&
           "releasing a slot twice: an object or component was destroyed twice");
    s[id.index].object = nullptr;
    // After 0xFFFFFFFF the counter wraps, and 0 is skipped because it marks an empty id.
    if (++s[id.index].generation == 0) s[id.index].generation = 1;
    _free.push_back(id.index);
}

}  // namespace ecto
