// The app's scenes by name. A new skin is one line here: "Scene_" + its skin id and its builder.
#include "scenes/Scenes.h"

namespace ecto {

void RegisterScenes(Engine& engine) {
    SceneManager& scenes = engine.Scenes();
    scenes.Register(kMainSceneName, BuildSceneMain);
    scenes.Register("Scene_DetectorMain", BuildSceneDetectorMain);
    scenes.Register("Scene_Shop", BuildSceneShop);
    scenes.Register("Scene_DetectorSoviet", BuildSceneDetectorSoviet);
    scenes.Register("Scene_DetectorSPE", BuildSceneDetectorSPE);
    // The radio scanner.
    scenes.Register("Scene_DetectorRadio", BuildSceneDetectorRadio);
}

}  // namespace ecto
