#pragma once
// Scenes for the SDL benchmarks and the demo, built with the engine's own objects: what the
// engine program draws (the bare program draws the same from BenchScene.h without the engine),
// and a look at the project's EMF meter art for trying the window by hand.
#include "platform/core/SceneManager.h"

namespace ecto::bench {

// A camera and nothing else: the first frame of the start-up benchmark.
void BuildEmptyScene(SceneBuild& b);
// The sprites of Sprites(count), the opacity group's images and the text, under a camera.
void BuildBenchScene(SceneBuild& b, int count);
// The EMF meter screen from the built art (emf/..., ui/...), its needles swinging, the power
// button lighting LEDs and playing a sound when clicked.
void BuildLookScene(SceneBuild& b);

}  // namespace ecto::bench
