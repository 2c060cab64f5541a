#include "platform/config/Config.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ecto {
namespace {

// One key of each type plus a secret, so that the rules for each can be seen.
const ConfigKey kTestKeys[] = {
    {.name = "text", .type = ConfigType::String, .defaultValue = "hello", .doc = "a string"},
    {.name = "count", .type = ConfigType::Int, .defaultValue = "3", .doc = "an int"},
    {.name = "ratio", .type = ConfigType::Float, .defaultValue = "0.5", .doc = "a float"},
    {.name = "flag", .type = ConfigType::Bool, .defaultValue = "false", .doc = "a bool"},
    {.name = "mode", .type = ConfigType::Choice, .defaultValue = "a", .doc = "a choice", .choices = {"a", "b"}},
    {.name = "pin", .type = ConfigType::Int, .defaultValue = "1234", .doc = "a secret", .secret = true},
    {.name = "token", .type = ConfigType::String, .defaultValue = "t0k", .doc = "a secret", .secret = true},
};

std::string Joined(const ConfigResult& r) {
    std::string all;
    for (const std::string& e : r.errors) all += e + "\n";
    return all;
}

// A scratch folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ecto-config-XXXXXX").string();
        _path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(_path); }
    const std::string& Path() const { return _path; }
    std::string Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = std::filesystem::path(_path) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

private:
    std::string _path;
};

TEST(ConfigTest, StartsAtTheDefaults) {
    Config c(kTestKeys);
    EXPECT_EQ(c.GetString("text"), "hello");
    EXPECT_EQ(c.GetInt("count"), 3);
    EXPECT_FLOAT_EQ(c.GetFloat("ratio"), 0.5f);
    EXPECT_FALSE(c.GetBool("flag"));
    EXPECT_EQ(c.GetString("mode"), "a");

    Config app;
    EXPECT_FALSE(app.GetBool("message_log"));
    EXPECT_EQ(app.GetString("emf_model"), "SceneDeviceMainNewNew");
}

TEST(ConfigTest, StringValueSyntax) {
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"text = plain words", "plain words"},
        {"text =    padded   ", "padded"},
        {"text = before # a comment", "before"},
        {"text=tight", "tight"},
        {"   text\t=\tx", "x"},
        {"text = a=b", "a=b"},
        {"text = it's \"raw\"", "it's \"raw\""},
        {"text = \"  keep  # this \"", "  keep  # this "},
        {"text = \"say \\\"hi\\\" \\\\ ok\"   # comment", "say \"hi\" \\ ok"},
        {"text = \"\"", ""},
        {"text =", ""},
        {"text = crlf\r", "crlf"},
    };
    for (const Case& c : cases) {
        Config config(kTestKeys);
        ConfigResult r = config.LoadText(c.line, "t");
        ASSERT_TRUE(r.Ok()) << c.line << "\n" << Joined(r);
        EXPECT_EQ(config.GetString("text"), c.expected) << c.line;
    }
}

TEST(ConfigTest, TypedValueSyntax) {
    Config c(kTestKeys);
    ASSERT_TRUE(c.LoadText("count = -42\nratio = 2.5e-1\nflag = on\nmode = b\n", "t").Ok());
    EXPECT_EQ(c.GetInt("count"), -42);
    EXPECT_FLOAT_EQ(c.GetFloat("ratio"), 0.25f);
    EXPECT_TRUE(c.GetBool("flag"));
    EXPECT_EQ(c.GetString("mode"), "b");

    for (const char* yes : {"true", "True", "1", "yes", "YES", "on"}) {
        EXPECT_EQ(Config::ParseBool(yes), true) << yes;
    }
    for (const char* no : {"false", "FALSE", "0", "no", "off", "Off"}) {
        EXPECT_EQ(Config::ParseBool(no), false) << no;
    }
    for (const char* number : {".5", "5.", "-0.5", "1E3", "7", "1e-400"}) {  // underflow is 0
        EXPECT_TRUE(Config::ParseFloat(number)) << number;
    }
}

TEST(ConfigTest, WholeFileWithCommentsBlankLinesBomAndCrlf) {
    Config c(kTestKeys);
    ConfigResult r = c.LoadText(
        "\xEF\xBB\xBF# settings\r\n"
        "\r\n"
        "  # indented comment\r\n"
        "count = 9\r\n"
        "flag = yes # inline\r\n",
        "t");
    ASSERT_TRUE(r.Ok()) << Joined(r);
    EXPECT_EQ(c.GetInt("count"), 9);
    EXPECT_TRUE(c.GetBool("flag"));
}

TEST(ConfigTest, BadLinesNameSourceLineAndKey) {
    struct Case {
        const char* text;
        const char* message;  // the whole error line
    };
    const Case cases[] = {
        {"nonsense", "cfg:1: expected \"key = value\""},
        {"= 5", "cfg:1: missing key before \"=\""},
        {"# c\n\nbogus = 1", "cfg:3: unknown key \"bogus\""},
        {"count = 12abc", "cfg:1: key \"count\": \"12abc\" is not a whole number in the 32-bit range"},
        {"count = 99999999999", "cfg:1: key \"count\": \"99999999999\" is not a whole number in the 32-bit range"},
        {"count = 1.5", "cfg:1: key \"count\": \"1.5\" is not a whole number in the 32-bit range"},
        {"count = +1", "cfg:1: key \"count\": \"+1\" is not a whole number in the 32-bit range"},
        {"count =", "cfg:1: key \"count\": \"\" is not a whole number in the 32-bit range"},
        {"ratio = 1e39", "cfg:1: key \"ratio\": \"1e39\" is not a decimal number in the float range"},
        {"ratio = nan", "cfg:1: key \"ratio\": \"nan\" is not a decimal number in the float range"},
        {"ratio = 0x10", "cfg:1: key \"ratio\": \"0x10\" is not a decimal number in the float range"},
        {"ratio = 1,5", "cfg:1: key \"ratio\": \"1,5\" is not a decimal number in the float range"},
        {"flag = maybe", "cfg:1: key \"flag\": \"maybe\" is not a bool (true/false, 1/0, yes/no, on/off)"},
        {"mode = c", "cfg:1: key \"mode\": \"c\" is not one of a, b"},
        {"mode = A", "cfg:1: key \"mode\": \"A\" is not one of a, b"},
        {"text = \"open", "cfg:1: key \"text\": unterminated quoted value"},
        {"text = \"a\" b", "cfg:1: key \"text\": unexpected text after the closing quote"},
        {"text = \"a\\n\"", "cfg:1: key \"text\": a backslash in a quoted value must be followed by \" or \\"},
        {"count = 1\n\ncount = 2", "cfg:3: key \"count\" is already set on line 1"},
    };
    for (const Case& c : cases) {
        Config config(kTestKeys);
        ConfigResult r = config.LoadText(c.text, "cfg");
        ASSERT_EQ(r.errors.size(), 1u) << c.text << "\n" << Joined(r);
        EXPECT_EQ(r.errors[0], c.message);
    }
}

TEST(ConfigTest, FileWithErrorsReportsEachAndAppliesNothing) {
    Config c(kTestKeys);
    ConfigResult r = c.LoadText("flag = true\ncount = x\ntext = fine\nmode = z\n", "cfg");
    ASSERT_EQ(r.errors.size(), 2u) << Joined(r);
    EXPECT_EQ(r.errors[0].rfind("cfg:2:", 0), 0u);
    EXPECT_EQ(r.errors[1].rfind("cfg:4:", 0), 0u);
    EXPECT_FALSE(c.GetBool("flag"));
    EXPECT_EQ(c.GetString("text"), "hello");
}

TEST(ConfigTest, SecretValuesNeverAppearInMessagesOrDumps) {
    Config c(kTestKeys);
    ConfigResult file = c.LoadText("pin = 12x34", "cfg");
    ASSERT_EQ(file.errors.size(), 1u);
    EXPECT_EQ(file.errors[0], "cfg:1: key \"pin\": <hidden> is not a whole number in the 32-bit range");

    ConfigResult set = c.ApplyOverride("pin=98y76");
    ASSERT_EQ(set.errors.size(), 1u);
    EXPECT_EQ(set.errors[0], "--set pin=<hidden>: value is not a whole number in the 32-bit range");

    // A secret key's name mistyped: the key is unknown, so its value may be anything, a secret
    // most of all.
    ConfigResult typo = c.ApplyOverride("tokn=s3cr3t");
    ASSERT_EQ(typo.errors.size(), 1u);
    EXPECT_EQ(typo.errors[0], "--set tokn=<hidden>: unknown key \"tokn\"");

    ASSERT_TRUE(c.ApplyOverride("token=s3cr3t").Ok());
    EXPECT_EQ(c.GetString("token"), "s3cr3t");
    std::string dump = c.Dump();
    EXPECT_NE(dump.find("token = <hidden>\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("pin = <hidden>\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("s3cr3t"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("1234"), std::string::npos) << dump;
}

// The app's own table: the server address must not end in a slash (the settings path would
// start with "//"), and a refused address is quoted without the user information it may hold.
TEST(ConfigTest, AServerAddressWithATrailingSlashIsRefusedWithoutItsUserInformation) {
    Config c;
    ConfigResult set = c.ApplyOverride("server_base_address=https://me:hunter2@example.org/");
    ASSERT_EQ(set.errors.size(), 1u);
    EXPECT_EQ(set.errors[0],
              "--set server_base_address=https://example.org/: value ends in a slash; give the address without it "
              "(https://example.org)");
    ConfigResult file = c.LoadText("server_base_address = https://me:hunter2@example.org/", "cfg");
    ASSERT_EQ(file.errors.size(), 1u);
    EXPECT_EQ(file.errors[0],
              "cfg:1: key \"server_base_address\": \"https://example.org/\" ends in a slash; give the address "
              "without it (https://example.org)");
    EXPECT_EQ(c.GetString("server_base_address"), "");
    EXPECT_TRUE(c.ApplyOverride("server_base_address=https://example.org").Ok());
    EXPECT_EQ(c.GetString("server_base_address"), "https://example.org");
}

TEST(ConfigTest, OverridesTakeTheValueLiterally) {
    Config c(kTestKeys);
    EXPECT_TRUE(c.ApplyOverride("text= \"q\" # not a comment").Ok());
    EXPECT_EQ(c.GetString("text"), " \"q\" # not a comment");
    EXPECT_TRUE(c.ApplyOverride("count=7").Ok());
    EXPECT_EQ(c.GetInt("count"), 7);

    struct Case {
        const char* argument;
        const char* message;
    };
    const Case bad[] = {
        {"count=abc", "--set count=abc: value is not a whole number in the 32-bit range"},
        {"nokey=1", "--set nokey=<hidden>: unknown key \"nokey\""},
        {"novalue", "--set novalue: expected KEY=VALUE"},
        {"=1", "--set =<hidden>: expected KEY=VALUE"},
        {"mode=", "--set mode=: value is not one of a, b"},
    };
    for (const Case& b : bad) {
        ConfigResult r = c.ApplyOverride(b.argument);
        ASSERT_EQ(r.errors.size(), 1u) << b.argument;
        EXPECT_EQ(r.errors[0], b.message);
    }
    EXPECT_EQ(c.GetInt("count"), 7);
}

TEST(ConfigTest, DumpReadsBackAsTheSameValues) {
    Config c(kTestKeys);
    ASSERT_TRUE(c.ApplyOverride("text=  a \"quoted\" \\ # value ").Ok());
    ASSERT_TRUE(c.ApplyOverride("ratio=0.1").Ok());
    ASSERT_TRUE(c.ApplyOverride("count=-5").Ok());
    ASSERT_TRUE(c.ApplyOverride("flag=on").Ok());
    ASSERT_TRUE(c.ApplyOverride("mode=b").Ok());

    // Secrets dump as <hidden>, which is no valid int: leave the secret lines out.
    std::string dump;
    std::string all = c.Dump();
    for (std::size_t pos = 0; pos < all.size();) {
        std::size_t nl = all.find('\n', pos);
        std::string line = all.substr(pos, nl - pos);
        if (line.find("<hidden>") == std::string::npos) dump += line + "\n";
        pos = nl + 1;
    }
    Config back(kTestKeys);
    ConfigResult r = back.LoadText(dump, "dump");
    ASSERT_TRUE(r.Ok()) << dump << Joined(r);
    EXPECT_EQ(back.GetString("text"), "  a \"quoted\" \\ # value ");
    EXPECT_EQ(back.GetFloat("ratio"), c.GetFloat("ratio"));
    EXPECT_EQ(back.GetInt("count"), -5);
    EXPECT_TRUE(back.GetBool("flag"));
    EXPECT_EQ(back.GetString("mode"), "b");
}

TEST(ConfigTest, DefaultPathFollowsXdgThenHome) {
    EXPECT_EQ(Config::DefaultPathFor("/xdg", "/home/u"), "/xdg/ectometer/config");
    EXPECT_EQ(Config::DefaultPathFor("/xdg/", "/home/u"), "/xdg/ectometer/config");
    EXPECT_EQ(Config::DefaultPathFor("", "/home/u"), "/home/u/.config/ectometer/config");
    EXPECT_EQ(Config::DefaultPathFor("", ""), "");
}

// Sets XDG_CONFIG_HOME for one test and puts the old value back.
class ScopedXdg {
public:
    explicit ScopedXdg(const std::string& value) {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        _had = old != nullptr;
        if (old) _old = old;
        setenv("XDG_CONFIG_HOME", value.c_str(), 1);
    }
    ~ScopedXdg() {
        if (_had) {
            setenv("XDG_CONFIG_HOME", _old.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

private:
    bool _had = false;
    std::string _old;
};

TEST(ConfigTest, LoadReadsTheDefaultFileThenOverridesInOrder) {
    TempDir dir;
    dir.Write("ectometer/config", "count = 1\ntext = from file\n");
    ScopedXdg xdg(dir.Path());
    Config c(kTestKeys);
    std::vector<std::string> sets = {"count=2", "count=3"};
    ConfigResult r = c.Load("", sets);
    ASSERT_TRUE(r.Ok()) << Joined(r);
    EXPECT_EQ(c.GetInt("count"), 3);
    EXPECT_EQ(c.GetString("text"), "from file");
}

TEST(ConfigTest, MissingFilesAndUnreadableFiles) {
    TempDir dir;
    {
        ScopedXdg xdg(dir.Path());  // no ectometer/config below it
        Config c(kTestKeys);
        EXPECT_TRUE(c.Load("", {}).Ok());
    }
    Config c(kTestKeys);
    std::string missing = dir.Path() + "/absent.conf";
    ConfigResult named = c.Load(missing, {});
    ASSERT_EQ(named.errors.size(), 1u);
    EXPECT_EQ(named.errors[0].rfind(missing + ": cannot open config file", 0), 0u) << named.errors[0];

    ConfigResult folder = c.LoadFile(dir.Path(), false);  // a folder where the file should be
    EXPECT_FALSE(folder.Ok());

    std::string big = dir.Write("big.conf", std::string(Config::kMaxFileBytes + 1, '#'));
    ConfigResult tooBig = c.LoadFile(big, true);
    ASSERT_EQ(tooBig.errors.size(), 1u);
    EXPECT_NE(tooBig.errors[0].find("larger than"), std::string::npos);

    std::string broken = dir.Write("broken.conf", "count = 1\nflag = perhaps\n");
    ConfigResult bad = c.LoadFile(broken, true);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0], broken + ":2: key \"flag\": \"perhaps\" is not a bool (true/false, 1/0, yes/no, on/off)");
    EXPECT_EQ(c.GetInt("count"), 3);
}

// A named pipe where the config file should be: opening it for reading would wait for a writer
// that never comes. The load must refuse it at once. (Should the open block anyway, a writer
// turns up after a few seconds so that the test fails instead of hanging.)
TEST(ConfigTest, ANamedPipeAtTheConfigPathIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string fifo = dir.Path() + "/config";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread rescuer([&] {
        for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done) return;
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    });
    Config c(kTestKeys);
    const auto start = std::chrono::steady_clock::now();
    ConfigResult r = c.Load(fifo, {});
    done = true;
    rescuer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the open waited for a writer";
    ASSERT_EQ(r.errors.size(), 1u) << Joined(r);
    EXPECT_EQ(r.errors[0], fifo + ": cannot read config file: it is not a regular file");
}

TEST(ConfigTest, FileAndOverrideErrorsAreReportedTogether) {
    TempDir dir;
    std::string file = dir.Write("c.conf", "bogus = 1\n");
    Config c(kTestKeys);
    std::vector<std::string> sets = {"count=x", "flag=on"};
    ConfigResult r = c.Load(file, sets);
    ASSERT_EQ(r.errors.size(), 2u) << Joined(r);
    EXPECT_TRUE(c.GetBool("flag"));  // the good override still applies
}

TEST(ConfigDeathTest, ReadingAnUndeclaredKeyOrWithTheWrongGetterAsserts) {
    Config c(kTestKeys);
#ifdef NDEBUG
    // Release builds keep running with a harmless value.
    EXPECT_EQ(c.GetInt("no_such_key"), 0);
    EXPECT_FALSE(c.GetBool("count"));
#else
    EXPECT_DEATH(c.GetInt("no_such_key"), "GetInt\\(\"no_such_key\"\\): no such key");
    EXPECT_DEATH(c.GetBool("count"), "GetBool\\(\"count\"\\): the key is declared as int");
#endif
}

}  // namespace
}  // namespace ecto
