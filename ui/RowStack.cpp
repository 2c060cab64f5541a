#include "ui/RowStack.h"

#include "platform/core/SceneObject.h"

namespace ecto {

void RowStack::OnFrame() {
    // Rows are only ever added, so a change in count is the only reason to lay out again.
    if (Object().Children().size() != _laidOut) Layout();
}

void RowStack::Layout() {
    const auto& rows = Object().Children();
    const float height = Object().transform.RectSize().y;
    const float pitch = rowHeight + spacing;
    float y = 0;
    for (size_t i = rows.size(); i-- > 0;) {
        SceneObject& row = *rows[i];
        row.transform.SetAnchors({0, 0}, {1, 0});
        row.transform.SetPivot({0.5f, 0});
        row.transform.SetSizeDelta({0, rowHeight});
        row.transform.SetAnchoredPosition({0, y});
        row.SetActive(y + rowHeight <= height);
        y += pitch;
    }
    _laidOut = rows.size();
}

}  // namespace ecto
