#pragma once
// The engine's recorded events read back as JSON, one type at a time: what a test did to the
// sound service ("sound"), the bridge ("bridge"), the network ("http"), the ad network ("ad").
//
//   e.Recorder().SetEnabled(true);
//   ... the code under test runs ...
//   std::vector<nlohmann::json> sounds = test::TakeEvents(e, "sound");
//   EXPECT_EQ(test::Plays(sounds, "emf_bip1_sound"), 3);
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace ecto::test {

// The events of `type` among recorded lines, in their order.
inline std::vector<nlohmann::json> EventsOfType(const std::vector<std::string>& lines, std::string_view type) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : lines)
        if (auto j = nlohmann::json::parse(line); j.value("type", "") == type) out.push_back(std::move(j));
    return out;
}

// Takes every recorded event (the recorder starts empty again) and keeps those of `type`.
inline std::vector<nlohmann::json> TakeEvents(Engine& engine, std::string_view type) {
    return EventsOfType(engine.Recorder().Take(), type);
}

// How many "sound" events started the sound `name` (action "play").
inline int Plays(const std::vector<nlohmann::json>& soundEvents, std::string_view name) {
    int n = 0;
    for (const auto& ev : soundEvents) n += ev.value("action", "") == "play" && ev.value("name", "") == name;
    return n;
}

}  // namespace ecto::test
