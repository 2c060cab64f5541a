#include "platform/core/Ref.h"

#include <cassert>

namespace ecto {

std::vector<SlotTable::Slot>& SlotTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty forever
    return slots;
}

std::vector<uint32_t>& SlotTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

SlotTable::Id SlotTable::Acquire(void* object) {
    auto& s = Slots();
    auto& free = FreeList();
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
    auto& s = Slots();
    assert(id.index != 0 && id.index < s.size() && s[id.index].generation == id.generation &&
           "releasing a slot twice: an object or component was destroyed twice");
    s[id.index].object = nullptr;
    if (++s[id.index].generation == 0) s[id.index].generation = 1;
    FreeList().push_back(id.index);
}

}  // namespace ecto
