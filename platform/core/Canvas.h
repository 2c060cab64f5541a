#pragma once
// A canvas: the root of a UI subtree, drawn after the world sprites in sortOrder. Its object
// is a UI rectangle of the reference layout's size (1080 x 1920). With a render camera it is
// drawn through that camera; without one it overlays the screen.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ecto {

class Camera;

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    Ref<Camera> renderCamera;
    int sortOrder = 0;
    // Its rectangle is the screen's safe area instead of the layout (the same centre, the same
    // units), so what is anchored to its edges docks to the safe area's edges at any screen
    // shape (the bottom banner), and what it draws is clipped to the safe area. Sized each frame,
    // after the backend has reported the screen's size.
    bool fitsSafeArea = false;

    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace ecto
