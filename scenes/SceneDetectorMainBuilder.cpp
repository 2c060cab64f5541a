// Placeholder until the EMF meter scene lands.
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace ecto {

void BuildSceneDetectorMain(SceneBuild& b) {
    b.GetEngine().GetLog().Write("Scene_DetectorMain has no content yet");
}

}  // namespace ecto
