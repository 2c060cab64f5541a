#pragma once
// Every scene the app can load, one builder each.
#include "platform/core/Engine.h"

namespace ecto {

// The main scene: the main camera, the managers, the overlays. Always loaded.
void BuildSceneMain(SceneBuild& b);
// The default skin: the brass-and-glass EMF meter.
void BuildSceneDetectorMain(SceneBuild& b);
// The skin selector: one row per catalogue skin in a strip that swipes one row at a time.
void BuildSceneShop(SceneBuild& b);
// The Soviet-style meter.
void BuildSceneDetectorSoviet(SceneBuild& b);
// The two-winged sci-fi scanner.
void BuildSceneDetectorSPE(SceneBuild& b);
// The radio scanner skin.
void BuildSceneDetectorRadio(SceneBuild& b);

// Registers every scene by name with the engine.
void RegisterScenes(Engine& engine);

inline constexpr const char* kMainSceneName = "Scene_Main";

}  // namespace ecto
