/*
 * Checks where the desktop window opens and how its place is kept between runs. The placement
 * tests pass usable areas and display boxes in as plain numbers instead of asking a display, and
 * compare the resulting box to the pixel. The state file tests write below a temporary directory,
 * read back what was saved and hand damaged text straight to the parser. The last test changes
 * environment variables of the whole process and puts XDG_STATE_HOME back at its end.
 */
#include "platform/sdl/WindowPlacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/sdl/WindowStateFile.h"

namespace ecto {

// gtest prints a box in a failure message as WxH+X+Y.
void PrintTo(const PixelBox& b, std::ostream* os) { *os << b.w << "x" << b.h << "+" << b.x << "+" << b.y; }

namespace {

namespace fs = std::filesystem;

// The first window is the phone's shape, 85% of the usable height, wholly on the display.
TEST(WindowPlacementTest, TheFirstWindowIsPortraitAndFitsTheUsableArea) {
    struct Case {
        PixelBox usable, expected;
    };
    // First row: 85% of 768 is 652.8, so 653 high; 9/16 of that is 367 wide; half the spare room,
    // 499.5 and 57.5, is cut to 499 and 57. Last row: 85% of 500 is 425 wide, and 16/9 of that is
    // 756 high.
    const Case cases[] = {
        {{0, 0, 1366, 768}, {499, 57, 367, 653}},         // a small laptop: was 540 x 960, y -96
        {{0, 27, 1366, 741}, {506, 82, 354, 630}},        // the same under a top panel
        {{0, 0, 1920, 1080}, {702, 81, 516, 918}},        // full HD
        {{1920, 0, 1080, 1920}, {2001, 144, 918, 1632}},  // a rotated monitor right of it
        {{0, 0, 500, 1600}, {37, 422, 425, 756}},         // narrower than 9:16: the width decides
    };
    for (const Case& c : cases) {
        const PixelBox box = WindowPlacement::FirstWindow(c.usable);
        EXPECT_EQ(box, c.expected) << testing::PrintToString(c.usable);
        EXPECT_GE(box.x, c.usable.x);
        EXPECT_GE(box.y, c.usable.y);
        EXPECT_LE(box.x + box.w, c.usable.x + c.usable.w);
        EXPECT_LE(box.y + box.h, c.usable.y + c.usable.h);
    }
}

TEST(WindowPlacementTest, ARememberedPlaceIsCheckedAgainstTheDisplaysPresent) {
    const std::vector<PixelBox> laptop{{0, 0, 1366, 768}};
    const std::vector<PixelBox> both{{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};
    struct Case {
        const char* what;
        PixelBox saved;
        const std::vector<PixelBox>* displays;
        // The least y a window may get, which leaves room for its title bar.
        int top;
        PixelBox expected;
    };
    // The lost monitor's 540 x 960 is cut to the laptop's height of 768 and, in proportion, to 540
    // * 768 / 960 = 432 wide, then pushed left to 1366 - 432 = 934. The window half off the bottom
    // keeps its size and moves up to 768 - 653 = 115.
    const Case cases[] = {
        {"on the display: kept", {100, 50, 400, 700}, &laptop, 0, {100, 50, 400, 700}},
        {"on the second display: kept", {2000, 100, 540, 960}, &both, 0, {2000, 100, 540, 960}},
        {"the monitor is gone: onto the laptop, shrunk", {2000, 100, 540, 960}, &laptop, 0, {934, 0, 432, 768}},
        {"half off the bottom: moved up", {300, 500, 367, 653}, &laptop, 0, {300, 115, 367, 653}},
        {"title bar off the top: moved down", {300, 5, 367, 653}, &laptop, 30, {300, 30, 367, 653}},
        {"far off every display: on the first", {-9000, -9000, 367, 653}, &both, 0, {0, 0, 367, 653}},
        {"too small to use: the first window's size", {10, 10, 20, 20}, &laptop, 0, {10, 10, 367, 653}},
    };
    for (const Case& c : cases) {
        const auto box = WindowPlacement::Checked(c.saved, *c.displays, c.top);
        ASSERT_TRUE(box) << c.what;
        EXPECT_EQ(*box, c.expected) << c.what;
    }
    // Without a display the result is empty, not a guessed box.
    EXPECT_FALSE(WindowPlacement::Checked({0, 0, 400, 700}, {}, 0));
}

TEST(WindowStateFileTest, KeepsSizePlaceAndFullscreenAndReadsADamagedFileAsNothing) {
    // The process id keeps runs side by side out of each other's files; the removal clears
    // leftovers of an earlier run with the same id, which the first Load would find.
    const fs::path dir = fs::temp_directory_path() / ("ecto_window_state_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "state" / "ectometer" / "window").string();
    EXPECT_FALSE(WindowStateFile::Load(path));  // a first start
    const WindowState state{{413, -20, 367, 653}, true};
    ASSERT_EQ(WindowStateFile::Save(path, state), "");
    EXPECT_EQ(WindowStateFile::Load(path), state);
    EXPECT_EQ(fs::status(dir / "state" / "ectometer").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(path + ".new"));

    // In order: nothing, no height, a width that is no plain integer, a negative width, no key, an
    // x beyond 32 bits. One bad value drops the whole state, not just its line.
    const char* damaged[] = {"",
                             "x = 1\ny = 2\nwidth = 300\n",
                             "x = 1\ny = 2\nwidth = 3e2\nheight = 600\n",
                             "x = 1\ny = 2\nwidth = -300\nheight = 600\n",
                             "garbage\n",
                             "x = 99999999999\ny = 2\nwidth = 300\nheight = 600\n"};
    for (const char* text : damaged) EXPECT_FALSE(WindowStateFile::Parse(text)) << text;
    // A later version's extra line does not lose the place.
    EXPECT_TRUE(WindowStateFile::Parse("x = 1\ny = 2\nwidth = 300\nheight = 600\ndisplay = DP-1 \n"));
    fs::remove_all(dir);
}

TEST(WindowStateFileTest, LivesUnderTheXdgStateHome) {
    const char* oldState = std::getenv("XDG_STATE_HOME");
    // Copied, because the setenv below may free or overwrite the text getenv points to.
    const std::string keep = oldState ? oldState : "";
    setenv("XDG_STATE_HOME", "/tmp/state-here", 1);
    EXPECT_EQ(WindowStateFile::DefaultPath(), "/tmp/state-here/ectometer/window");
    // The XDG rules ignore a relative path, so the default under HOME applies. HOME gets a value
    // if it has none, since a std::string cannot be built from null.
    setenv("XDG_STATE_HOME", "relative/ignored", 1);
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(WindowStateFile::DefaultPath(), std::string(std::getenv("HOME")) + "/.local/state/ectometer/window");
    if (oldState)
        setenv("XDG_STATE_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace ecto
