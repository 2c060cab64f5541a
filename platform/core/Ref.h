#pragma once
// Weak handles. Every scene object and component owns a slot in one table; a handle is the
// slot's index and generation. Once the target is destroyed the slot's generation moves on,
// so a stale handle reads as empty instead of dangling. Anything that may outlive its target
// (a tween's target, a scene field, a subscriber, a routine's owner) holds one of these.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace ecto {

class SlotTable {
public:
    struct Id {
        uint32_t index = 0;  // 0 is never used: a zero id is empty
        uint32_t generation = 0;
        constexpr bool operator==(const Id&) const = default;
    };

    static Id Acquire(void* object);
    static void Release(Id id);
    static void* Resolve(Id id) {
        if (id.index >= _slots.size()) return nullptr;
        const Slot& slot = _slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;  // slot 0 never matches
    }

private:
    struct Slot {
        void* object = nullptr;
        uint32_t generation = 1;
    };
    // Slot 0 stays empty forever (generation 0 is never handed out), so a zero id is empty.
    static inline std::vector<Slot> _slots{Slot{nullptr, 0xFFFFFFFFu}};
    static inline std::vector<uint32_t> _free;
};

// Base of everything a handle can point at.
class Slotted {
public:
    Slotted() : _slot(SlotTable::Acquire(this)) {}
    Slotted(const Slotted&) = delete;
    Slotted& operator=(const Slotted&) = delete;
    virtual ~Slotted() { SlotTable::Release(_slot); }
    SlotTable::Id SlotId() const { return _slot; }

private:
    SlotTable::Id _slot;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? static_cast<const Slotted*>(target)->SlotId() : SlotTable::Id{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        // The slot holds the Slotted base; the id was taken from a T, so the cast is exact.
        return static_cast<T*>(static_cast<Slotted*>(SlotTable::Resolve(_id)));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Valid() const { return Get() != nullptr; }
    SlotTable::Id Id() const { return _id; }
    void Reset() { _id = {}; }
    bool operator==(const Ref& o) const { return _id == o._id; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    SlotTable::Id _id{};
};

}  // namespace ecto
