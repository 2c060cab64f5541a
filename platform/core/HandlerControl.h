#pragma once
// A control whose events call handlers bound by name: a button's click, a touch area's down and
// up, a slider's value change, a press-scale button's click. Tools and tests find "the control
// bound to Trigger_X" through this one interface, whatever kind of control it is, and press it
// through the ordinary touch path.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Math.h"

namespace ecto {

class HandlerControl {
public:
    virtual ~HandlerControl() = default;

    // Every name bound to its events, in binding order.
    virtual std::vector<std::string> HandlerNames() const = 0;
    bool HasHandler(std::string_view name) const;
    // Whether a touch reaches it now: active, enabled, interactable.
    virtual bool TakesTouches() const = 0;
    // Calls `fired` whenever the event that carries handler `name` runs, until Unwatch(key).
    virtual void Watch(std::string_view name, const void* key, std::function<void()> fired) = 0;
    virtual void Unwatch(const void* key) = 0;
    // Where a press touches it, in its object's local units; nothing: the centre of its
    // rectangle or sprite.
    virtual std::optional<Vec2> PressPoint() const { return std::nullopt; }

protected:
    template <class... Args>
    static void AddNames(const Action<Args...>& action, std::vector<std::string>& out) {
        for (const auto& binding : action.Bindings())
            if (!binding.name.empty()) out.push_back(binding.name);
    }
    template <class... Args>
    static void WatchIfBound(Action<Args...>& action, std::string_view name, const void* key,
                             const std::function<void()>& fired) {
        if (action.HasHandler(name)) action.Subscribe(key, [fired](Args...) { fired(); });
    }
};

inline bool HandlerControl::HasHandler(std::string_view name) const {
    for (const std::string& n : HandlerNames())
        if (n == name) return true;
    return false;
}

}  // namespace ecto
