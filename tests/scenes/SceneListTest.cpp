// The scenes by name, and a skin's scene loaded through them as the app loads it (the skin test
// kit's SkinScene): handed the main camera, its canvases draw through it, its own camera goes,
// and a press the scene cannot take fails the test with the driver's reason.
#include "scenes/Scenes.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/core/Canvas.h"
#include "tests/support/SkinScene.h"

namespace ecto {
namespace {

TEST(SceneListTest, RegistersTheMainSceneAndTheDefaultSkin) {
    test::TestEngine t;
    RegisterScenes(t.engine);
    EXPECT_TRUE(t.engine.Scenes().IsRegistered(kMainSceneName));
    EXPECT_TRUE(t.engine.Scenes().IsRegistered("Scene_DetectorMain"));
    EXPECT_TRUE(t.engine.Scenes().IsRegistered("Scene_DetectorSoviet"));
}

TEST(SceneListTest, ASkinSceneLoadsAsTheAppLoadsIt) {
    test::SkinScene s{{.skin = "DetectorMain"}};
    ASSERT_NE(s.controller, nullptr);
    EXPECT_EQ(s.e.Find("GO_Camera"), nullptr) << "its own camera is gone";
    int canvases = 0;
    s.e.ForEachObject([&](SceneObject& o) {
        if (auto* c = o.Get<Canvas>(); c && o.Scene() == s.controller->Scene()) {
            ++canvases;
            EXPECT_EQ(c->renderCamera.Get(), s.mainCamera) << o.Name() << " draws through another camera";
        }
    });
    EXPECT_GT(canvases, 0);
    EXPECT_TRUE(s.TakeEvents().empty()) << "a test starts with nothing recorded";
}

TEST(SceneListTest, APressNobodyCanTakeFailsWithTheReason) {
    test::SkinScene s;
    EXPECT_NONFATAL_FAILURE(s.Press("Trigger_NoSuchHandler"),
                            "no active, interactable button is bound to Trigger_NoSuchHandler");
}

}  // namespace
}  // namespace ecto
