#include "platform/config/PageSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/config/Config.h"

namespace ecto {
namespace {

struct Read {
    Config config;
    PageSettings settings;
    explicit Read(std::vector<std::string_view> args) : settings(PageSettings::Read(args, config)) {}
    std::string Log() const { return settings.logLines.empty() ? "" : settings.logLines.front(); }
};

// What a link may do: a seed and the message log, nothing else, and never stop the app.
TEST(PageSettingsTest, TheAddressSetsOnlyTheSeedAndTheMessageLog) {
    struct Case {
        const char* param;
        bool taken;
    };
    const Case cases[] = {
        {"seed=7", true},
        {"message_log=true", true},
        {"message_log=on", true},
        {"seed=-1", false},
        {"seed=abc", false},
        {"seed=18446744073709551616", false},  // one more than 64 bits hold
        {"message_log=maybe", false},
        {"server_base_address=https://other.example", false},
        {"settings_id=other", false},
        {"android_app_id=com.other", false},
        {"share_text=Look here", false},
        {"ads_app_key=123", false},
        {"emf_model=SceneDeviceMain", false},
        {"fbclid=IwAR0abc", false},
        {"utm_source=news", false},
        {"=x", false},
        {"flag", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        Read r({"--address", c.param});
        EXPECT_TRUE(r.settings.errors.empty());
        const Config defaults;
        EXPECT_EQ(r.config.Dump() != defaults.Dump() || r.settings.seed.has_value(), c.taken);
        EXPECT_EQ(r.settings.logLines.size(), c.taken ? 0u : 1u);
    }
    EXPECT_EQ(Read({"--address", "seed=7"}).settings.seed, 7u);
    EXPECT_TRUE(Read({"--address", "message_log=true"}).config.GetBool("message_log"));
}

TEST(PageSettingsTest, IgnoredParametersMakeOneLineOfNamesWithoutValues) {
    Read r({"--address", "fbclid=IwAR0", "--address", "ads_app_key=SECRET-KEY", "--address", "fbclid=again",
            "--address", "server_base_address=https://other.example", "--address", "seed=1"});
    ASSERT_EQ(r.settings.logLines.size(), 1u);
    EXPECT_NE(r.Log().find(": fbclid, ads_app_key, server_base_address"), std::string::npos) << r.Log();
    EXPECT_EQ(r.Log().find("SECRET"), std::string::npos);
    EXPECT_EQ(r.Log().find("other.example"), std::string::npos);
    EXPECT_EQ(r.config.GetString("server_base_address"), "");
    EXPECT_EQ(r.settings.seed, 1u);
    // A crafted name cannot fill the log or break its line.
    const std::string longName(5000, 'x');
    Read crafted({"--address", longName + "=1", "--address", "a\nb=1"});
    EXPECT_LT(crafted.Log().size(), 300u);
    EXPECT_EQ(crafted.Log().find('\n'), std::string::npos);
}

// The site's own config.json sets every key, and its mistakes stop the app in the page's words.
TEST(PageSettingsTest, TheSiteSetsAnyKeyAndItsErrorsNameConfigJson) {
    Read ok({"--site", "server_base_address=https://ghosts.example", "--site", "share_text=Boo", "--site",
             "message_log=false", "--address", "message_log=true"});
    EXPECT_TRUE(ok.settings.errors.empty());
    EXPECT_EQ(ok.config.GetString("server_base_address"), "https://ghosts.example");
    EXPECT_EQ(ok.config.GetString("share_text"), "Boo");
    EXPECT_TRUE(ok.config.GetBool("message_log"));  // the link's, after the site's

    Read bad({"--site", "server_base_address=https://ghosts.example/", "--site", "message_log=maybe", "--site",
              "ads_app_kee=SECRET", "--site", "ads_app_key=SECRET2"});
    ASSERT_EQ(bad.settings.errors.size(), 3u);
    for (const std::string& e : bad.settings.errors) {
        EXPECT_TRUE(e.starts_with("config.json: ")) << e;
        EXPECT_EQ(e.find("--set"), std::string::npos) << e;
        EXPECT_EQ(e.find("SECRET"), std::string::npos) << e;
    }
    EXPECT_EQ(bad.settings.errors[1],
              "config.json: key \"message_log\": \"maybe\" is not a bool (true/false, 1/0, yes/no, on/off)");
    EXPECT_EQ(bad.settings.errors[2], "config.json: unknown key \"ads_app_kee\"");
}

TEST(PageSettingsTest, AnArgumentThePageDoesNotPassIsAnError) {
    EXPECT_FALSE(Read({"--set", "message_log=true"}).settings.errors.empty());
    EXPECT_EQ(Read({"--address"}).settings.errors.size(), 1u);
}

}  // namespace
}  // namespace ecto
