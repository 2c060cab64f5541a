#pragma once
// One skin's detector scene loaded as the app loads it (the skin harness, SkinHarness.h), with
// GoogleTest's checks: a setting that does not apply or a scene without its controller fails the
// test, and so does a press nobody can take.
//
//   test::SkinScene s{{.skin = "DetectorMain", .settings = {"emf_model=SceneDeviceMain"}}};
//   auto& meter = s.Controller<SceneDeviceMain>();
//   s.Press("Trigget_Click_ButtonOnOff");
//   s.Seconds(2.5);
//   EXPECT_EQ(test::Plays(s.TakeEvents("sound"), "emf_bip1_sound"), 4);
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ObjectLookup.h"
#include "tests/support/Press.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/SkinHarness.h"

namespace ecto::test {

class SkinScene : public SkinHarness {
public:
    explicit SkinScene(const SkinSceneDef& def = {}) : SkinHarness(def) {
        for (const std::string& problem : problems) ADD_FAILURE() << problem;
    }

    // The controller component, of the model the test expects.
    template <class T>
    T& Controller() {
        T* c = ControllerAs<T>();
        EXPECT_NE(c, nullptr) << "the scene's controller is another model";
        return *c;
    }
    // An object by name or by the end of its path ("Button_OnOff/Image_Active").
    SceneObject& Object(std::string_view name) {
        std::string error;
        SceneObject* o = ObjectLookup(e).FindOne(name, error);
        EXPECT_NE(o, nullptr) << error;
        return *o;
    }
    template <class T>
    T& Component(std::string_view name) {
        return *Object(name).Get<T>();
    }

    void Press(std::string_view handler) { test::Press(e, handler); }

    // Every event recorded since the last take, as the recorder holds them.
    std::vector<std::string> TakeEvents() { return e.Recorder().Take(); }
    // Those of one type, parsed.
    std::vector<nlohmann::json> TakeEvents(std::string_view type) { return test::TakeEvents(e, type); }
};

}  // namespace ecto::test
