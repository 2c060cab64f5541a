/*
 * Hands a scene to the caller's camera and later removes it.
 */
#include "app/base/SceneBase.h"

#include "platform/core/Engine.h"

namespace ecto {

void SceneBase::SetNewCamera(Camera& camera) {
    if (SceneObject* cam = GO_Camera.Get()) GetEngine().Destroy(*cam);
    if (Canvas* c = Canvas_PopUp.Get()) c->renderCamera = &camera;
}

// This component goes with its object, so touch no member afterwards.
void SceneBase::DeleteScene() { GetEngine().Destroy(Object()); }

}  // namespace ecto
