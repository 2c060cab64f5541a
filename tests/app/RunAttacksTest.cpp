// Attacks on a whole run of the built app, each as a user (or a hostile script) would try it:
// what it must refuse, and what it must never leak or overwrite.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/AppProcess.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RunAttacksTest : public ::testing::Test {
protected:
    fs::path root = MakeRoot();
    ~RunAttacksTest() override { fs::remove_all(root); }
    static fs::path MakeRoot() {
        std::string pattern = (fs::temp_directory_path() / "ecto-attacks-XXXXXX").string();
        return mkdtemp(pattern.data());
    }
    struct Result {
        int status;
        std::string out, err;
    };
    // A headless run with `args` after the run's own folders, and `script` on standard input
    // when it is not empty.
    Result Run(std::vector<std::string> args, const std::string& script = "") {
        std::vector<std::string> all{"--headless", "--seed", "1", "--prefs-dir", (root / "prefs").string()};
        all.insert(all.end(), args.begin(), args.end());
        if (!script.empty()) all.insert(all.end(), {"--script", "-"});
        test::AppProcess app(
            all, {"XDG_CONFIG_HOME=" + (root / "config").string(), "XDG_PICTURES_DIR=" + (root / "pictures").string()},
            script);
        const int status = app.Wait(120);
        return {status, app.Stdout(), app.Stderr()};
    }
};

// A password in the server address reaches no log line, no record, no page: the other-apps
// button (the web view over the bridge) and the privacy link of the skin selector.
TEST_F(RunAttacksTest, AServerPasswordReachesNoRecordLogOrPage) {
    fs::create_directories(root / "prefs");
    fs::copy_file(fs::path(ECTO_TEST_SOURCE_DIR) / "tests/e2e/other_apps.prefs", root / "prefs" / "prefs");
    const Result r = Run({"--set", "server_base_address=https://alice:S3cretPW@127.0.0.1:9"},
                         "frames 1\nsync\nwait 1\npress Button_Close\nwait 0.5\n"
                         "press Button_Click\nsync\n"
                         "press Trigget_Click_ButtonGoToShop\nsync\nwait 1\npress Trigger_ButtonClick_GoTo\nsync\n"
                         "events\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("S3cretPW"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("S3cretPW"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("alice"), std::string::npos) << r.out;
    // The pages were opened, at the address without its user information.
    EXPECT_NE(r.out.find(R"("https://127.0.0.1:9/about/privacy")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("method":"CreateWebView")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("https://127.0.0.1:9/games/)"), std::string::npos) << r.out;
}

// An http server address would serve the privacy and other-apps pages in the clear: refused
// when the settings are read, for every use.
TEST_F(RunAttacksTest, APlainHttpServerAddressStopsTheStart) {
    for (const char* address : {"http://example.org", "HTTP://example.org", "ftp://example.org", "example.org"}) {
        const Result r = Run({"--frames", "2", "--set", std::string("server_base_address=") + address});
        EXPECT_EQ(r.status, 2) << address;
        EXPECT_NE(r.err.find("is not an https:// address"), std::string::npos) << r.err;
    }
}

// Run lengths whose frame count would not fit a whole number: refused with the range, instead
// of an undefined conversion that ran nothing and passed.
TEST_F(RunAttacksTest, AbsurdRunLengthsAreRefusedWithTheirRange) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--seconds", "1e30"}, "option --seconds expects a number of seconds from 0 to 1000000"},
        {{"--fixed-dt", "1e-300"}, "option --fixed-dt expects a number of seconds from 0.0001 to 1"},
        {{"--fixed-dt", "1e-300", "--seconds", "1"}, "option --fixed-dt expects a number of seconds from 0.0001 to 1"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(RunAttacksTest, AFolderGivenAsTheScriptIsRefused) {
    fs::create_directories(root / "scripts");
    const Result r = Run({"--script", (root / "scripts").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot read the script: it is a folder"), std::string::npos) << r.err;
}

// A screenshot name that is a link: the link's target is never written, by the script's
// command or by --screenshot; a regular file at the name is replaced whole.
TEST_F(RunAttacksTest, AScreenshotIsNeverWrittenThroughALink) {
    const fs::path target = root / "precious.txt";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, root / "link.png");
    const std::string link = (root / "link.png").string();
    std::ofstream(root / "old.png") << "an old picture";
    const std::string old = (root / "old.png").string();

    const Result r = Run({"--screenshot", link}, "frames 1\nscreenshot " + link + "\nscreenshot " + old + "\nquit\n");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(ReadText(target), "keep me");
    EXPECT_TRUE(fs::is_symlink(root / "link.png"));
    EXPECT_NE(r.out.find(R"("ok":false)"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("not written: something other than a file is there"), std::string::npos) << r.err;
    // The regular file was replaced by the picture, and nothing was left beside it.
    EXPECT_EQ(ReadText(old).substr(1, 3), "PNG");
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

}  // namespace
}  // namespace ecto
