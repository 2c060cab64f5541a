// What DeviceBase gives every detector: the camera hand-over and Remove.
#include "detectors/core/DeviceBase.h"

#include <gtest/gtest.h>

#include "tests/support/WidgetScene.h"

namespace ecto {
namespace {

// A detector with nothing of its own but a count of its Init calls.
struct CountingDetector : DeviceBase {
    int inits = 0;
    void Init() override { ++inits; }
};

class DeviceBaseTest : public ::testing::Test {
protected:
    test::WidgetScene w;
    CountingDetector* detector = nullptr;
    Camera* main = nullptr;
    Canvas *background = nullptr, *buttons = nullptr, *popUp = nullptr;

    // The detector's scene carries its own camera and three canvases; `withCanvases` false
    // leaves Canvas_Background and Canvas_Buttons unset, as a scene may.
    void Build(bool withCanvases) {
        w.Build([&](SceneBuild& b) {
            main = &b.Create("Main Camera").Add<Camera>();
            SceneObject& root = b.Create("Scene_Detector");
            detector = &root.Add<CountingDetector>();
            SceneObject& own = b.Create("Camera", &root);
            own.Add<Camera>();
            detector->GO_Camera = &own;
            background = &b.Create("Canvas_Background", &root).Add<Canvas>();
            buttons = &b.Create("Canvas_Buttons", &root).Add<Canvas>();
            popUp = &b.Create("Canvas_PopUp", &root).Add<Canvas>();
            detector->Canvas_PopUp = popUp;
            if (withCanvases) {
                detector->Canvas_Background = background;
                detector->Canvas_Buttons = buttons;
            }
        });
    }
};

TEST_F(DeviceBaseTest, TheHandOverRoutesBothCanvasesDestroysTheOwnCameraAndInitialises) {
    Build(true);
    const int created = detector->inits;  // creation runs Init once
    detector->SetNewCamera(*main);
    EXPECT_EQ(detector->inits, created + 1);
    EXPECT_EQ(background->renderCamera.Get(), main);
    EXPECT_EQ(buttons->renderCamera.Get(), main);
    EXPECT_EQ(popUp->renderCamera.Get(), nullptr) << "a detector leaves Canvas_PopUp alone";
    w.t.Frames(1);
    EXPECT_FALSE(detector->GO_Camera);
    EXPECT_NE(w.e.Find("Main Camera"), nullptr);
}

TEST_F(DeviceBaseTest, UnsetCanvasesAreSkippedAndRemoveDestroysTheController) {
    Build(false);
    detector->SetNewCamera(*main);
    EXPECT_EQ(background->renderCamera.Get(), nullptr);
    detector->Remove();
    w.t.Frames(1);
    EXPECT_EQ(w.e.Find("Scene_Detector"), nullptr);
}

}  // namespace
}  // namespace ecto
