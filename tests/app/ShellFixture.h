#pragma once
// The real main scene with stand-in detector and selector scenes, for tests of the shell's
// routing: a stand-in controller records what the main controller asks of it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/SceneMain.h"
#include "app/SceneShopBase.h"
#include "app/base/SceneBase.h"
#include "platform/core/Camera.h"
#include "scenes/Scenes.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TestEngine.h"

namespace ecto::test {

class FakeDetector : public SceneBase {
public:
    Camera* camera = nullptr;
    int cameraHandovers = 0;
    void SetNewCamera(Camera& c) override {
        SceneBase::SetNewCamera(c);
        camera = &c;
        ++cameraHandovers;
    }
};

class FakeShop : public SceneShopBase {
public:
    Camera* camera = nullptr;
    int activations = 0, syncs = 0;
    void SetNewCamera(Camera& c) override { camera = &c; }
    void Activate() override { ++activations; }
    void SyncRow() override { ++syncs; }
};

// "Scene_" + skin: its own camera and the controller object named like the scene.
inline void RegisterFakeSkin(Engine& e, const std::string& skin) {
    const std::string scene = "Scene_" + skin;
    e.Scenes().Register(scene, [scene](SceneBuild& b) {
        SceneObject& cam = b.Create("Camera");
        cam.Add<Camera>();
        b.Create(scene).Add<FakeDetector>().GO_Camera = &cam;
    });
}

inline void RegisterFakeShop(Engine& e) {
    e.Scenes().Register("Scene_Shop", [](SceneBuild& b) { b.Create("SceneShop").Add<FakeShop>(); });
}

class ShellTest : public ::testing::Test {
protected:
    TestEngine t;
    Engine& e = t.engine;

    void SetUp() override {
        e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
        e.Recorder().SetEnabled(true);
        e.Scenes().Register(kMainSceneName, BuildSceneMain);
        RegisterFakeSkin(e, "DetectorMain");
        RegisterFakeSkin(e, "DetectorRadio");
    }
    // Loads the main scene and runs until the first detector is in place and takes requests
    // (a "GoToShop" right after a skin appears is the tail of a double tap, and ignored).
    void Start() {
        e.Scenes().LoadNow(kMainSceneName);
        t.Frames(3);
        t.Seconds(SceneMain::kSelectorDelaySeconds);
    }
    SceneMain& Main() { return *SceneMain::Instance(); }
    FakeDetector* Detector(const std::string& skin) {
        SceneObject* o = e.Find("Scene_" + skin);
        return o ? o->Get<FakeDetector>() : nullptr;
    }
    FakeShop* Shop() {
        SceneObject* o = e.Find("SceneShop");
        return o ? o->Get<FakeShop>() : nullptr;
    }
    // Loaded scenes whose name starts with "Scene_Detector".
    std::vector<std::string> DetectorScenes() {
        std::vector<std::string> out;
        for (auto* r : e.Scenes().Loaded())
            if (r->name.rfind("Scene_Detector", 0) == 0) out.push_back(r->name);
        return out;
    }
    std::vector<nlohmann::json> Events(const std::string& type) { return TakeEvents(e, type); }
    bool Logged(const std::string& line) {
        for (auto& l : e.GetLog().Lines())
            if (l == line) return true;
        return false;
    }
};

}  // namespace ecto::test
