// Where share cards go, and that a new card never takes an existing file's name.
#include "platform/bridge/PicturesFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ecto {
namespace {

namespace fs = std::filesystem;

TEST(PicturesFolderTest, FollowsTheXdgUserDirectoriesThenHome) {
    struct Case {
        const char* env;
        const char* userDirs;
        const char* home;
        const char* want;
    } cases[] = {
        {"/data/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/u", "/data/pics"},
        {"",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/u", "/home/u/Bilder"},
        {"", "XDG_PICTURES_DIR=\"/srv/shots\"\r\n", "/home/u", "/srv/shots"},
        {"", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u", "/home/u"},
        // Relative entries are not allowed by the file's rules, and neither is a relative variable.
        {"pics", "XDG_PICTURES_DIR=\"Pictures\"\n", "/home/u", "/home/u/Pictures"},
        {"", "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", "/home/u", "/home/u/Pictures"},
        {"", "", "/home/u", "/home/u/Pictures"},
        {"", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturesFolder::FindFor(c.env, c.userDirs, c.home), c.want) << c.env << " | " << c.userDirs;
}

// Reserves a name and hands back the file, open; "" when it could not.
std::string Reserve(const std::string& folder, int64_t utc, std::string* error) {
    int fd = -1;
    std::string path = PicturesFolder::ReserveFile(folder, "card", utc, &fd, error);
    EXPECT_EQ(path.empty(), fd < 0);
    if (fd >= 0) close(fd);
    return path;
}

TEST(PicturesFolderTest, ReservesATimeStampedNameInANewFolderAndNeverReusesOne) {
    std::string pattern = (fs::temp_directory_path() / "ecto-pictures-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    const std::string folder = (root / "deep" / "Pictures").string();
    const int64_t utc = 1767225600 + 3 * 3600 + 4 * 60 + 5;  // 2026-01-01 03:04:05 UTC
    std::string error;
    const std::string first = Reserve(folder, utc, &error);
    EXPECT_EQ(first, folder + "/card-20260101-030405.png") << error;
    { std::ofstream(first) << "someone's picture"; }
    // A link planted at the next name (even one pointing nowhere) is passed over, not followed.
    fs::create_symlink(root / "victim", folder + "/card-20260101-030405-2.png");
    EXPECT_EQ(Reserve(folder, utc, &error), folder + "/card-20260101-030405-3.png");
    EXPECT_FALSE(fs::exists(root / "victim"));
    EXPECT_EQ(Reserve(folder, utc, &error), folder + "/card-20260101-030405-4.png");
    std::ifstream in(first);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "someone's picture");

    // A folder that cannot be made is a reason, not a path.
    { std::ofstream(root / "file") << "x"; }
    EXPECT_EQ(Reserve((root / "file" / "sub").string(), utc, &error), "");
    EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
    fs::remove_all(root);
}

// A named pipe where user-dirs.dirs should be would block a plain open until a writer comes,
// freezing the app at the share button: it is skipped, and the default folder used.
TEST(PicturesFolderTest, ANamedPipeAtUserDirsIsNotWaitedFor) {
    std::string pattern = (fs::temp_directory_path() / "ecto-userdirs-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    ASSERT_EQ(mkfifo((root / "user-dirs.dirs").c_str(), 0600), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(20);  // a blocked open ends the child with SIGALRM
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
        setenv("HOME", "/home/u", 1);
        unsetenv("XDG_PICTURES_DIR");
        _exit(PicturesFolder::Find() == "/home/u/Pictures" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "Find() blocked on the pipe";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    fs::remove_all(root);
}

}  // namespace
}  // namespace ecto
