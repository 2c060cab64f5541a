// What a user can get wrong when starting the app, tried on the real binary: each is refused
// with a clear message and never hangs the start or prints a secret.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/AppProcess.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

class StartupRefusalsTest : public ::testing::Test {
protected:
    fs::path root = MakeRoot();
    ~StartupRefusalsTest() override { fs::remove_all(root); }
    static fs::path MakeRoot() {
        std::string pattern = (fs::temp_directory_path() / "ecto-startup-XXXXXX").string();
        return mkdtemp(pattern.data());
    }
    // Runs a short headless session with `args` added; its exit status and its standard error.
    std::pair<int, std::string> Run(std::vector<std::string> args) {
        std::vector<std::string> all{"--headless", "--frames", "5", "--prefs-dir", (root / "prefs").string()};
        all.insert(all.end(), args.begin(), args.end());
        test::AppProcess app(all, {"XDG_CONFIG_HOME=" + (root / "config").string()}, "");
        const int status = app.Wait(20);
        return {status, app.Stderr()};
    }
};

TEST_F(StartupRefusalsTest, AMistypedSecretKeyIsRefusedWithoutEchoingItsValue) {
    auto [status, err] = Run({"--set", "ads_app_kee=KEY-hunter2"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("unknown key \"ads_app_kee\""), std::string::npos) << err;
    EXPECT_EQ(err.find("hunter2"), std::string::npos) << err;
}

TEST_F(StartupRefusalsTest, ARefusedServerAddressIsLoggedWithoutItsUserInformation) {
    auto [status, err] = Run({"--set", "server_base_address=http://me:hunter2@127.0.0.1:9"});
    EXPECT_EQ(status, 2) << err;
    EXPECT_NE(err.find("--set server_base_address=http://127.0.0.1:9: value is not an https:// address"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("hunter2"), std::string::npos) << err;
}

TEST_F(StartupRefusalsTest, AServerAddressWithATrailingSlashStopsTheStart) {
    auto [status, err] = Run({"--set", "server_base_address=https://example.org/"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("server_base_address=https://example.org/: value ends in a slash"), std::string::npos) << err;
}

TEST_F(StartupRefusalsTest, ANamedPipeAtTheConfigPathDoesNotHangTheStart) {
    fs::create_directories(root / "config" / "ectometer");
    const fs::path fifo = root / "config" / "ectometer" / "config";  // the default path
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto [status, err] = Run({});
    EXPECT_EQ(status, 2) << "-1: the start hung and was killed";
    EXPECT_NE(err.find(fifo.string() + ": cannot read config file: it is not a regular file"), std::string::npos)
        << err;
}

}  // namespace
}  // namespace ecto
