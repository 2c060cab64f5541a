// The scenes by name, and a skin's scene loaded through them as the app loads it (the skin test
// kit's SkinScene): handed the main camera, its canvases draw through it, its own camera goes,
// and a press the scene cannot take fails the test with the driver's reason.
#include "scenes/Scenes.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "app/SkinTable.h"
#include "platform/core/Canvas.h"
#include "tests/support/SkinScene.h"

namespace ecto {
namespace {

TEST(SceneListTest, RegistersTheMainSceneTheSelectorAndEverySkinOfTheTable) {
    test::TestEngine t;
    RegisterScenes(t.engine);
    EXPECT_TRUE(t.engine.Scenes().IsRegistered(kMainSceneName));
    EXPECT_TRUE(t.engine.Scenes().IsRegistered("Scene_Shop"));
    for (const SkinDef& skin : kSkins) EXPECT_TRUE(t.engine.Scenes().IsRegistered(skin.SceneName())) << skin.id;
}

// Every skin of the table loads as the app loads it, its controller named like its scene, and
// its row's power handler reaches a button of that scene.
TEST(SceneListTest, EverySkinLoadsWithItsControllerAndItsPowerButton) {
    for (const SkinDef& skin : kSkins) {
        test::SkinScene s{{.skin = std::string(skin.id)}};
        ASSERT_NE(s.controller, nullptr) << skin.id;
        EXPECT_EQ(s.controller->Name(), skin.SceneName());
        s.Press(std::string(skin.powerHandler));  // fails the test when no button takes it
        s.Frames(2);
    }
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
