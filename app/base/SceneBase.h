#pragma once
// Base of every loadable scene controller (every detector derives from it through DeviceBase).
// The main controller hands it the main camera; it raises its requests through callBackSkin.
#include <string>

#include "platform/core/Action.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace ecto {

class SceneBase : public Component {
public:
    Ref<SceneObject> GO_Camera;
    Ref<Canvas> Canvas_PopUp;
    // The requests this scene raises: exactly "GoToShop", "Rate" and "Share".
    Action<std::string> callBackSkin;

    // Destroys the scene's own camera and renders Canvas_PopUp (if set) through `camera`.
    virtual void SetNewCamera(Camera& camera);
    virtual void Remove() {}
    void Activate() {}
    void Hide() {}
    // Destroys the controller's object at once.
    void DeleteScene();
};

}  // namespace ecto
