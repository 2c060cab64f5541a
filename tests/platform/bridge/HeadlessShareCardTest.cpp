// A headless run (scripts, tests, screenshots) shares like the window does, but its card stays
// in the run's own folder, beside its preferences: the user's pictures folder is never touched.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/AppProcess.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

TEST(HeadlessShareCardTest, TheCardLandsBesideThePreferencesAndNotInThePictures) {
    std::string pattern = (fs::temp_directory_path() / "ecto-headless-share-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    const fs::path pictures = root / "pictures";
    fs::create_directories(pictures);
    const std::string script =
        "frames 1\nwait 0.2\npress Button_Close\nwait 2\nevents\npress Trigget_Click_ButtonShare\nevents\nquit\n";
    test::AppProcess app({"--headless", "--seed", "1", "--prefs-dir", (root / "prefs").string(), "--script", "-"},
                         {"XDG_PICTURES_DIR=" + pictures.string(), "XDG_CONFIG_HOME=" + (root / "config").string()},
                         script);
    ASSERT_TRUE(app.Started());
    EXPECT_EQ(app.Wait(120), 0) << app.Stderr();

    EXPECT_TRUE(fs::is_empty(pictures)) << "a headless run wrote into the pictures folder";
    const fs::path own = root / "prefs" / "share-cards";
    ASSERT_TRUE(fs::is_directory(own)) << app.Stderr();
    // Inside the private preference folder, as private as it.
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
    int cards = 0;
    for (const auto& f : fs::directory_iterator(own)) {
        ++cards;
        EXPECT_EQ(f.path().extension(), ".png");
        // The run records where its card went.
        EXPECT_NE(app.Stdout().find(R"("type":"share_card","path":")" + f.path().string() + "\""), std::string::npos)
            << app.Stdout();
    }
    EXPECT_EQ(cards, 1);
    fs::remove_all(root);
}

}  // namespace
}  // namespace ecto
