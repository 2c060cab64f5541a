// ManagerSocial: registration on the first frame, and the share call with the share text from
// the settings or its default.
#include "services/ManagerSocial.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/config/Config.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

using nlohmann::json;

TEST(ManagerSocialTest, RegistersOnItsFirstFrame) {
    test::TestEngine t;
    ManagerSocial& social = t.engine.CreateObject("ManagerSocial").Add<ManagerSocial>();
    EXPECT_EQ(ManagerSocial::Instance(), nullptr);
    t.Frames(1);
    EXPECT_EQ(ManagerSocial::Instance(), &social);
}

TEST(ManagerSocialTest, SharesTheSettingOrTheHashtagsAndTheSharePage) {
    struct Case {
        std::vector<std::string> sets;
        std::string want;
    } cases[] = {
        // No server address: a bare path would be no use to anyone, so only the hashtags go.
        {{}, "#ectometer #ghosthunting #paranormal"},
        {{"server_base_address=https://example.org"},
         "#ectometer #ghosthunting #paranormal\nhttps://example.org/games/appShare/ectometer"},
        {{"server_base_address=https://example.org", "share_text=Look! #ghosts"}, "Look! #ghosts"},
        // The text goes to other people: a password written into the address stays home.
        {{"server_base_address=https://me:hunter2@example.org"},
         "#ectometer #ghosthunting #paranormal\nhttps://example.org/games/appShare/ectometer"},
    };
    for (const Case& c : cases) {
        test::TestEngine t;
        auto config = std::make_unique<Config>();
        for (const std::string& set : c.sets) ASSERT_TRUE(config->ApplyOverride(set).Ok()) << set;
        t.engine.SetConfig(std::move(config));
        t.engine.Recorder().SetEnabled(true);
        ManagerSocial& social = t.engine.CreateObject("ManagerSocial").Add<ManagerSocial>();
        t.Frames(1);
        t.engine.Recorder().Take();
        social.ShareFacebook();
        const json call = json::parse(t.engine.Recorder().Events().at(0));
        EXPECT_EQ(call, json({{"type", "bridge"},
                              {"class", "korvane.app.helperplugin.CommonHelper"},
                              {"method", "IntentShare"},
                              {"args", {c.want}}}));
    }
}

}  // namespace
}  // namespace ecto
