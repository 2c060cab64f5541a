// Placeholder until the main scene lands: a camera only.
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace ecto {

void BuildSceneMain(SceneBuild& b) { kit::MakeCamera(b, "Main Camera"); }

}  // namespace ecto
