#pragma once
// Stacks the children of its object (UI rectangles) from the bottom up, the newest at the
// bottom, one `rowHeight` + `spacing` apart, and hides those that no longer fit in the object's
// rectangle, so a log that only grows stays inside its panel.
#include <cstddef>

#include "platform/core/Component.h"

namespace ecto {

class RowStack : public Component {
public:
    float rowHeight = 50;
    float spacing = 6;

    void OnFrame() override;
    // Places every child now.
    void Layout();

private:
    size_t _laidOut = 0;
};

}  // namespace ecto
