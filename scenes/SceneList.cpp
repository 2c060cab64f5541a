// The app's scenes by name: the main scene, the selector, and one scene per row of the skin
// table ("Scene_" + its skin id, built by its row's builder).
#include "scenes/Scenes.h"

namespace ecto {

void RegisterScenes(Engine& engine) {
    SceneManager& scenes = engine.Scenes();
    scenes.Register(kMainSceneName, BuildSceneMain);
    scenes.Register("Scene_Shop", BuildSceneShop);
    for (const SkinDef& skin : kSkins) scenes.Register(skin.SceneName(), skin.build);
}

}  // namespace ecto
