#pragma once
// A signal: handlers subscribe, the owner invokes. A subscription is keyed by the subscriber
// (any pointer), so the subscriber can take it back without keeping a token, and by a weak
// reference when the subscriber is a component: a destroyed subscriber is never called.
// A handler may carry a name, which tools and tests use to find "the button bound to X".
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace ecto {

template <class... Args>
class Action {
public:
    struct Binding {
        const void* key = nullptr;
        SlotTable::Id life{};  // zero: not tied to a component
        std::string name;
        std::function<void(Args...)> fn;
    };

    void Subscribe(const void* key, std::function<void(Args...)> fn, std::string name = {}) {
        _bindings.push_back({key, {}, std::move(name), std::move(fn)});
    }
    // Tied to a slotted subscriber: silently dropped once it is destroyed.
    void Subscribe(const Slotted& subscriber, std::function<void(Args...)> fn, std::string name = {}) {
        _bindings.push_back({&subscriber, subscriber.SlotId(), std::move(name), std::move(fn)});
    }
    void Unsubscribe(const void* key) {
        std::erase_if(_bindings, [key](const Binding& b) { return b.key == key; });
    }
    void Clear() { _bindings.clear(); }
    size_t Count() const { return _bindings.size(); }
    const std::vector<Binding>& Bindings() const { return _bindings; }
    bool HasHandler(std::string_view name) const {
        for (auto& b : _bindings)
            if (b.name == name) return true;
        return false;
    }

    // Calls every handler in subscription order. A handler may subscribe or unsubscribe others;
    // the call list is the one at the start of the invocation.
    void Invoke(Args... args) {
        if (_bindings.empty()) return;
        auto snapshot = _bindings;
        for (auto& b : snapshot) {
            if (b.life.index != 0 && !SlotTable::Resolve(b.life)) continue;
            if (b.fn) b.fn(args...);
        }
        std::erase_if(_bindings, [](const Binding& b) { return b.life.index != 0 && !SlotTable::Resolve(b.life); });
    }

private:
    std::vector<Binding> _bindings;
};

}  // namespace ecto
