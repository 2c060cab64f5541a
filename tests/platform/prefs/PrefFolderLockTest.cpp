// Two copies of the app on one preference folder, as two real processes: the one that came
// second says which folder is taken, by which process, and stops with status 1 before it can
// write anything; the first runs on undisturbed, and the folder is free once it quits.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/AppProcess.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

TEST(PrefFolderLockTest, ASecondCopyOnTheSameFolderStopsWithAClearMessage) {
    std::string pattern = (fs::temp_directory_path() / "ecto-lock-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    const fs::path prefs = root / "prefs";
    const std::vector<std::string> env{"XDG_CONFIG_HOME=" + (root / "config").string()};
    const std::vector<std::string> args{"--headless", "--seed", "1", "--prefs-dir", prefs.string()};

    // The first copy runs a script and waits for more, holding the folder.
    std::vector<std::string> scripted = args;
    scripted.insert(scripted.end(), {"--script", "-"});
    test::AppProcess first(scripted, env, "frames 2\n", test::AppProcess::Input::Held);
    ASSERT_TRUE(first.Started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (first.Stdout().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(first.Stdout().empty()) << "the first copy never answered: " << first.Stderr();
    ASSERT_TRUE(fs::exists(prefs / "prefs")) << "the first copy stored nothing to fight over";
    const auto before = fs::last_write_time(prefs / "prefs");

    std::vector<std::string> timed = args;
    timed.insert(timed.end(), {"--frames", "30"});
    test::AppProcess second(timed, env, "");
    EXPECT_EQ(second.Wait(60), 1);
    EXPECT_NE(second.Stderr().find("ectometer: Ectometer is already running with the preference folder " +
                                   prefs.string() + " (process " + std::to_string(first.Pid()) + ")"),
              std::string::npos)
        << second.Stderr();
    EXPECT_EQ(fs::last_write_time(prefs / "prefs"), before) << "the second copy wrote the first one's file";

    first.Send("frames 2\nquit\n");
    EXPECT_EQ(first.Wait(60), 0) << first.Stderr();

    test::AppProcess third(timed, env, "");
    EXPECT_EQ(third.Wait(60), 0) << "the folder stayed taken after its copy quit: " << third.Stderr();
    fs::remove_all(root);
}

}  // namespace
}  // namespace ecto
