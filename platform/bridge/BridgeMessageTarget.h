#pragma once
// A component that takes the named messages the Java side sends to its scene object. The
// bridge offers each message to every such component of the object, in component order.
#include <string>
#include <string_view>

namespace ecto {

class BridgeMessageTarget {
public:
    // True when this component has a handler of that name (and has run it).
    virtual bool ReceiveBridgeMessage(std::string_view method, const std::string& value) = 0;

protected:
    ~BridgeMessageTarget() = default;
};

}  // namespace ecto
