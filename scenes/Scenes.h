#pragma once
// Every scene the app can load, one builder each. The skins' builders are declared beside their
// rows in the skin table.
#include "app/SkinTable.h"
#include "platform/core/Engine.h"

namespace ecto {

// The main scene: the main camera, the managers, the overlays. Always loaded.
void BuildSceneMain(SceneBuild& b);
// The skin selector: one row per catalogue skin in a strip that swipes one row at a time.
void BuildSceneShop(SceneBuild& b);

// Registers every scene by name with the engine.
void RegisterScenes(Engine& engine);

inline constexpr const char* kMainSceneName = "Scene_Main";

}  // namespace ecto
