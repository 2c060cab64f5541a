// The window on SDL's dummy video driver (a real SDL window with a software framebuffer, no
// display): frames run and draw, a resize reaches the engine's screen and the letterbox,
// F1 shows the help panel, audio is installed, and closing ends the loop.
#include "platform/sdl/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Image.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/support/PngImage.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

using test::Rgb;

// An unreadable file gives -1 in each channel, which equals no real pixel, so a comparison with an
// expected colour fails.
Rgb PixelOf(const std::string& png, int x, int y) {
    test::PngImage image(png);
    return image.Valid() ? image.At(x, y) : Rgb{-1, -1, -1};
}

SDL_Event KeyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

// The engine is declared before the reference to it. A test's Window is a local of the test body,
// so it is gone before the engine it was opened on.
struct WindowTest : ::testing::Test {
    test::TestEngine t;
    Engine& e = t.engine;
    fs::path root;

    WindowTest() {
        // SDL reads the driver names when its subsystems start, so both are set before a test
        // opens a Window.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // mkdtemp writes the chosen name over the X's, so it needs a writable string.
        std::string pattern = (fs::temp_directory_path() / "ecto-window-XXXXXX").string();
        root = mkdtemp(pattern.data());
        e.SetAssetRoot(root.string());
        e.Scenes().Register("Scene_Window", [](SceneBuild& b) {
            // A green of 0.5 reads back from a screenshot as 128 (0.5 * 255, rounded).
            b.Create("Camera").Add<Camera>().background = {0, 0.5f, 0, 1};
            SceneObject& canvas = b.Create("Canvas");
            canvas.Add<Canvas>();
            canvas.transform.MakeRect({});
            canvas.transform.SetRootSize({1080, 1920});
            SceneObject& fill = b.Create("Fill", &canvas);
            fill.transform.MakeRect({.anchoredPosition = {0, 0}, .sizeDelta = {200, 200}});
            fill.Add<Image>().color = {1, 0, 0, 1};
        });
        e.Scenes().LoadNow("Scene_Window");
    }
    ~WindowTest() override { fs::remove_all(root); }
    std::string Path(const char* name) const { return (root / name).string(); }
};

TEST_F(WindowTest, RunsDrawsResizesAndCloses) {
    std::string error;
    auto w = Window::Open(e, WindowOptions{.vsync = false}, &error);
    ASSERT_NE(w, nullptr) << error;
    EXPECT_NE(dynamic_cast<SdlAudio*>(&e.Audio()), nullptr);
    EXPECT_EQ(e.GetScreen().Width(), 540);

    const int64_t before = e.Frame();
    ASSERT_TRUE(w->RunFrame());
    EXPECT_EQ(e.Frame(), before + 1);
    ASSERT_TRUE(w->Screenshot(Path("a.png")));
    EXPECT_EQ(PixelOf(Path("a.png"), 270, 480), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelOf(Path("a.png"), 10, 10), (Rgb{0, 128, 0}));

    // The height still sets the scale, 960 / 1920 = 0.5, so the 1080 unit layout is 540 pixels
    // wide and spans x 50 to 590. Pixel 20 lies outside it and shows the camera's background; the
    // centre moves from 270 to 320.
    SDL_SetWindowSize(w->Handle(), 640, 960);
    ASSERT_TRUE(w->RunFrame());
    EXPECT_EQ(e.GetScreen().Width(), 640);
    ASSERT_TRUE(w->Screenshot(Path("wide.png")));
    EXPECT_EQ(PixelOf(Path("wide.png"), 20, 480), (Rgb{0, 128, 0}));   // beside the layout: no black bar
    EXPECT_EQ(PixelOf(Path("wide.png"), 320, 480), (Rgb{255, 0, 0}));  // still centred

    // The event goes through SDL's own queue, so RunFrame meets it the way it meets a real key
    // press.
    SDL_Event f1 = KeyDown(SDLK_F1);
    SDL_PushEvent(&f1);
    ASSERT_TRUE(w->RunFrame());
    EXPECT_TRUE(w->HelpShown());
    ASSERT_TRUE(w->Screenshot(Path("help.png")));
    // The background alone would give a green of 128 here.
    const Rgb panel = PixelOf(Path("help.png"), 64, 14);
    EXPECT_LT(panel.g, 60) << "the help panel darkens the top-left corner";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const int64_t last = e.Frame();
    EXPECT_FALSE(w->RunFrame());
    EXPECT_EQ(e.Frame(), last);  // a closing frame does not run
}

}  // namespace
}  // namespace ecto
