#pragma once
// "Scene_DetectorMain" with the EMF model chosen by the setting emf_model, on the skin test kit
// (tests/support/SkinScene.h); kept for the EMF tests' own names.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/SkinScene.h"

namespace ecto::test {

class EmfTestScene : public SkinScene {
public:
    // `before` runs on the preference store before the scene loads.
    explicit EmfTestScene(const std::string& model = "SceneDeviceMainNewNew",
                          const std::function<void(PrefStore&)>& before = {})
        : SkinScene({.skin = "DetectorMain", .settings = {"emf_model=" + model}, .prefs = before}) {}

    // Recorded "play" events of one sound.
    static int Plays(const std::vector<std::string>& events, std::string_view sound) {
        return test::Plays(EventsOfType(events, "sound"), sound);
    }
    // Index of the first event holding every one of `parts`, or -1.
    static int IndexOf(const std::vector<std::string>& events, std::initializer_list<std::string_view> parts) {
        for (size_t i = 0; i < events.size(); ++i) {
            bool all = true;
            for (auto p : parts) all = all && events[i].find(p) != std::string::npos;
            if (all) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace ecto::test
