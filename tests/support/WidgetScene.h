#pragma once
// An engine with one scene built by the test: components get their creation step after the
// whole scene is wired, as in a real scene.
#include <functional>

#include "platform/core/Engine.h"
#include "tests/support/TestEngine.h"

namespace ecto::test {

struct WidgetScene {
    TestEngine t;
    Engine& e = t.engine;

    void Build(std::function<void(SceneBuild&)> fn) {
        e.Scenes().Register("Scene_Widgets", std::move(fn));
        e.Scenes().LoadNow("Scene_Widgets");
        t.Frames(1);
    }
};

}  // namespace ecto::test
