#include "platform/config/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace ecto {
namespace {

const char* const kAllOptions[] = {"--help",      "--version", "--headless", "--frames", "--seconds",    "--seed",
                                   "--prefs-dir", "--config",  "--set",      "--script", "--screenshot", "--fixed-dt"};

TEST(CommandLineTest, NoArgumentsGiveTheDefaults) {
    CommandLineResult r = CommandLine::Parse(std::vector<std::string_view>{}, "1.2.3");
    EXPECT_FALSE(r.exitStatus);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.seconds);
    EXPECT_FALSE(r.options.seed);
    EXPECT_DOUBLE_EQ(r.options.fixedDt, 1.0 / 60.0);
    EXPECT_TRUE(r.options.sets.empty());
}

TEST(CommandLineTest, EveryOptionInBothForms) {
    CommandLineResult r =
        CommandLine::Parse({"--headless", "--frames", "120", "--seconds=1.5", "--seed=18446744073709551615",
                            "--prefs-dir", "/p", "--config=/c.conf", "--set", "a=1", "--set=b=two words", "--set",
                            "a=3", "--script", "-", "--screenshot", "shot.PNG", "--fixed-dt", "0.02"},
                           "1.2.3");
    ASSERT_FALSE(r.exitStatus) << r.err;
    const CommandLineOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.seconds, 1.5);
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_EQ(o.prefsDir, "/p");
    EXPECT_EQ(o.configFile, "/c.conf");
    EXPECT_EQ(o.sets, (std::vector<std::string>{"a=1", "b=two words", "a=3"}));
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.screenshot, "shot.PNG");
    EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
}

TEST(CommandLineTest, BadArgumentsExitWithStatus2AndTheUsage) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-h"}, "unexpected argument at position 1"},
        {{"file.ecto"}, "unexpected argument at position 1"},
        {{"--"}, "unexpected argument at position 1"},
        // A password pasted in the wrong place is not repeated back.
        {{"--headless", "--frames", "2", "S3cretPW"}, "unexpected argument at position 4"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--frames"}, "option --frames needs a value: --frames N"},
        {{"--config", "--headless"}, "option --config needs a value: --config FILE"},
        {{"--frames", "-1"}, "option --frames expects a whole number of frames"},
        {{"--frames", "10x"}, "option --frames expects a whole number of frames"},
        {{"--seed", "18446744073709551616"}, "option --seed expects a whole number from 0 to 18446744073709551615"},
        {{"--seed=-1"}, "option --seed expects a whole number from 0 to 18446744073709551615"},
        {{"--seconds", "-1"}, "option --seconds expects a number of seconds from 0 to 1000000"},
        {{"--seconds", "1s"}, "option --seconds expects a number of seconds from 0 to 1000000"},
        {{"--fixed-dt", "0"}, "option --fixed-dt expects a number of seconds from 0.0001 to 1"},
        {{"--fixed-dt=inf"}, "option --fixed-dt expects a number of seconds from 0.0001 to 1"},
        {{"--set", "novalue"}, "option --set expects KEY=VALUE"},
        {{"--set", "=1"}, "option --set expects KEY=VALUE"},
        {{"--screenshot", "shot.jpg"}, "option --screenshot expects a file name ending in .png"},
        {{"--config="}, "option --config needs a non-empty value"},
        {{"--help", "--bogus"}, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        CommandLineResult r = CommandLine::Parse(c.args, "1.2.3");
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_EQ(r.err, "ectometer: " + std::string(c.message) + "\n\n" + CommandLine::Usage());
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLineTest, HelpAndVersionPrintToStdoutAndExit0) {
    CommandLineResult help = CommandLine::Parse({"--headless", "--help", "--version"}, "1.2.3");
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.out, CommandLine::Usage());
    EXPECT_EQ(help.err, "");

    CommandLineResult version = CommandLine::Parse({"--version"}, "1.2.3");
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "ectometer 1.2.3\n");
}

TEST(CommandLineTest, ArgvFormSkipsTheProgramName) {
    const char* argv[] = {"ectometer", "--frames", "5", nullptr};
    CommandLineResult r = CommandLine::Parse(3, argv, "1.2.3");
    ASSERT_FALSE(r.exitStatus) << r.err;
    EXPECT_EQ(r.options.frames, 5u);
}

TEST(CommandLineTest, UsageListsOptionsAndKeysWithSecretsHidden) {
    const ConfigKey keys[] = {
        {.name = "volume", .type = ConfigType::Int, .defaultValue = "11", .doc = "How loud."},
        {.name = "api_key", .type = ConfigType::String, .defaultValue = "k-123", .doc = "The key.", .secret = true},
    };
    std::string usage = CommandLine::Usage(keys);
    for (const char* option : kAllOptions)
        EXPECT_NE(usage.find(std::string("  ") + option), std::string::npos) << option;
    EXPECT_NE(usage.find("volume   int, default 11\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("How loud."), std::string::npos);
    EXPECT_NE(usage.find("api_key  string, default <hidden>\n"), std::string::npos) << usage;
    EXPECT_EQ(usage.find("k-123"), std::string::npos);

    std::string real = CommandLine::Usage();
    EXPECT_NE(real.find("emf_model"), std::string::npos);
    EXPECT_NE(real.find("default SceneDeviceMainNewNew"), std::string::npos);
}

TEST(CommandLineTest, EveryOptionIsDocumented) {
    std::ifstream file(std::string(ECTO_TEST_SOURCE_DIR) + "/docs/configuration.md");
    ASSERT_TRUE(file) << "docs/configuration.md not found";
    std::stringstream text;
    text << file.rdbuf();
    for (const char* option : kAllOptions) {
        EXPECT_NE(text.str().find(std::string("`") + option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace ecto
