// Frames that reuse earlier work (a frame not presented when nothing changed, the cached bottom
// layers, redrawing only the changed rectangles, shrunk art copies) must show exactly what a
// renderer drawing the same state from scratch shows. Each check runs frames the way the window
// does and compares every pixel with a fresh OffscreenRenderer's picture of the same moment.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/ScriptDriver.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SurfaceShrink.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"
#include "tests/platform/sdl/TestPictures.h"
#include "tests/support/PngImage.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

using Pixels = test::PngImage;

Pixels Read(SDL_Surface* s) { return test::PngImage::FromSurface(s); }
int MaxDifference(const Pixels& a, const Pixels& b) { return test::PngImage::MaxDifference(a, b); }

// Script lines through the app's screens, and the name of the moment after those to check.
const char* const kAppSteps[][2] = {
    {"frames 1", nullptr},
    {"sync", nullptr},
    {"wait 1", "notice"},
    {"press Button_Close", nullptr},
    {"wait 1", "off"},
    {"press Trigget_Click_ButtonOnOff", nullptr},
    {"wait 3", "live"},
    {"frames 1", "live, next frame"},
    {"tap Button_Aura", nullptr},
    {"wait 1", "aura"},
};

// What the screen shows after one window-style frame: drawn and "presented" only when it
// differs from the last shown. Returns whether it was.
bool ShowFrame(Renderer& r) {
    r.Prepare();
    if (!r.ChangedSinceShown()) return false;
    r.Render();
    r.MarkShown();
    return true;
}

// A meter in miniature: an opaque backdrop and a body (the cacheable run), a needle, LEDs and
// a reading above them. Pictures are small and drawn at the sizes the app's art has.
struct MeterFixture : ::testing::Test {
    test::TestEngine t;
    Engine& e = t.engine;
    fs::path root;
    SpriteRenderer* body = nullptr;
    SceneObject* needle = nullptr;
    SpriteRenderer* led = nullptr;
    Text* reading = nullptr;
    SceneObject* stripes = nullptr;  // fine detail, hidden until a check shows it

    MeterFixture() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (fs::temp_directory_path() / "ecto-frames-XXXXXX").string();
        root = mkdtemp(pattern.data());
        e.SetAssetRoot(root.string());
        test::WritePng(root / "art/t/backdrop.png", 108, 192, [](int x, int y) {
            return 0xFF000000u | Uint32(40 + x) << 16 | Uint32(30 + y) << 8 | Uint32((x / 3 + y / 3) % 2 ? 90 : 60);
        });
        test::WritePng(root / "art/t/body.png", 98, 140, [](int x, int y) {
            return (x < 4 || y < 4 ? 0x80000000u : 0xFF000000u) | Uint32(200 - x) << 16 | Uint32(120 + y / 2) << 8 | 40;
        });
        test::WritePng(root / "art/t/needle.png", 8, 88, [](int x, int) { return x < 4 ? 0xFFE02020u : 0xFF401010u; });
        test::WritePng(root / "art/t/led.png", 32, 32, [](int x, int y) {
            const int dx = x - 16, dy = y - 16;
            return dx * dx + dy * dy < 200 ? 0xFF30FF60u : 0x0030FF60u;
        });
        test::WritePng(root / "art/t/stripes.png", 400, 400,
                       [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u; });
        const fs::path fonts = fs::path(ECTO_TEST_ASSET_DIR) / "fonts";
        fs::create_directories(root / "fonts");
        for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) fs::copy_file(fonts / f, root / "fonts" / f);
        e.Scenes().Register("Scene_Meter", [this](SceneBuild& b) { Build(b); });
        e.Scenes().LoadNow("Scene_Meter");
        e.Step();
    }
    ~MeterFixture() override { fs::remove_all(root); }

    SpriteRenderer& Sprite(SceneBuild& b, const char* art, Vec2 at, Vec2 size, int order, Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = b.Create(art);
        auto& sr = o.Add<SpriteRenderer>(art, pivot);
        sr.size = size;
        sr.sortingOrder = order;
        o.transform.SetLocalPosition(at);
        return sr;
    }

    void Build(SceneBuild& b) {
        b.Create("Camera").Add<Camera>().background = {0.05f, 0.05f, 0.1f, 1};
        Sprite(b, "t/backdrop", {0, 0}, {1080, 1920}, 0);
        body = &Sprite(b, "t/body", {0, 100}, {980, 1400}, 1);
        needle = &Sprite(b, "t/needle", {0, 200}, {40, 440}, 2, {0.5f, 0.1f}).Object();
        needle->transform.SetLocalRotation(30);
        led = &Sprite(b, "t/led", {-200, -300}, {110, 110}, 3);
        Sprite(b, "t/led", {200, -300}, {110, 110}, 3);
        SceneObject& canvas = b.Create("Canvas");
        canvas.Add<Canvas>();
        canvas.transform.MakeRect({});
        canvas.transform.SetRootSize({1080, 1920});
        SceneObject& label = b.Create("Reading", &canvas);
        label.transform.MakeRect({.anchoredPosition = {0, -600}, .sizeDelta = {800, 120}});
        reading = &label.Add<Text>("1.5 mG", 80);
        stripes = &Sprite(b, "t/stripes", {0, 0}, {400, 400}, 10).Object();
        stripes->SetActive(false);
    }

    // The same moment drawn from scratch by a renderer that has seen no earlier frame.
    Pixels Fresh(int w = 540, int h = 960) {
        OffscreenRenderer fresh(e, w, h);
        fresh.Draw();
        return Read(fresh.Surface());
    }
};

TEST_F(MeterFixture, EveryChangeReachesTheNextFrameAndAStillFrameIsNotPresented) {
    OffscreenRenderer screen(e);
    Renderer& r = *screen.GetRenderer();
    ASSERT_TRUE(ShowFrame(r));
    EXPECT_FALSE(ShowFrame(r)) << "nothing changed";
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"needle one degree", [&] { needle->transform.SetLocalRotation(31); }},
        {"needle one more degree", [&] { needle->transform.SetLocalRotation(32); }},
        {"LED one opacity step", [&] { led->color.a -= 1.0f / 255; }},
        {"reading text", [&] { reading->text = "1.6 mG"; }},
        {"needle again", [&] { needle->transform.SetLocalRotation(33); }},
        {"body, deep in the cached run",
         [&] {
             body->color = {0.9f, 0.9f, 1, 1};
         }},
        {"needle after the body", [&] { needle->transform.SetLocalRotation(34); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_TRUE(ShowFrame(r));
        EXPECT_EQ(MaxDifference(Read(screen.Surface()), Fresh()), 0);
        EXPECT_FALSE(ShowFrame(r)) << "the change was shown once";
    }
}

TEST_F(MeterFixture, LayerCacheHoldsTheSettledRunAndIsRebuiltWhenItChanges) {
    OffscreenRenderer screen(e);
    Renderer& r = *screen.GetRenderer();
    // The needle moves every frame; backdrop and body settle beneath it.
    for (int i = 0; i < 4; ++i) {
        needle->transform.SetLocalRotation(30.0f + i);
        ASSERT_TRUE(ShowFrame(r));
    }
    EXPECT_EQ(r.Stats().cachedCommands, 2u);
    const int64_t builds = r.Stats().cacheBuilds;
    EXPECT_EQ(builds, 1);
    needle->transform.SetLocalRotation(40);
    ASSERT_TRUE(ShowFrame(r));
    EXPECT_EQ(r.Stats().cacheBuilds, builds) << "a change above the run keeps it";

    body->color.a = 0.5f;
    needle->transform.SetLocalRotation(41);
    ASSERT_TRUE(ShowFrame(r));
    EXPECT_EQ(MaxDifference(Read(screen.Surface()), Fresh()), 0) << "the old body is not shown";
    for (int i = 0; i < 3; ++i) {
        needle->transform.SetLocalRotation(42.0f + i);
        ASSERT_TRUE(ShowFrame(r));
    }
    EXPECT_GT(r.Stats().cacheBuilds, builds) << "rebuilt with the new body";
    EXPECT_EQ(r.Stats().cachedCommands, 2u);
    EXPECT_EQ(MaxDifference(Read(screen.Surface()), Fresh()), 0);
}

TEST_F(MeterFixture, WindowPresentsOnlyChangedFramesAndRebuildsTheCacheAfterAResize) {
    std::string error;
    auto w = Window::Open(e, WindowOptions{.vsync = false}, &error);
    ASSERT_NE(w, nullptr) << error;
    e.GetClock().SetTargetFrameRate(100000);  // no pacing: the test needs no real time
    const FrameStats& stats = w->GetRenderer().Stats();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w->RunStep());
    const int64_t shown = stats.presented;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(w->RunStep());
    EXPECT_EQ(stats.presented, shown) << "still frames present nothing";
    for (int i = 0; i < 4; ++i) {
        needle->transform.SetLocalRotation(50.0f + i);
        ASSERT_TRUE(w->RunStep());
    }
    EXPECT_EQ(stats.presented, shown + 4);
    EXPECT_EQ(stats.cachedCommands, 2u);
    const int64_t builds = stats.cacheBuilds;

    SDL_SetWindowSize(w->Handle(), 400, 900);
    ASSERT_TRUE(w->RunStep());
    EXPECT_EQ(stats.presented, shown + 5) << "a resized window is drawn although nothing moved";
    for (int i = 0; i < 3; ++i) {
        needle->transform.SetLocalRotation(60.0f + i);
        ASSERT_TRUE(w->RunStep());
    }
    EXPECT_GT(stats.cacheBuilds, builds);
    EXPECT_EQ(stats.cachedCommands, 2u);
    ASSERT_TRUE(w->Screenshot((root / "resized.png").string()));
    EXPECT_EQ(MaxDifference(Pixels((root / "resized.png").string()), Fresh(400, 900)), 0);
}

// Below half size the linear filter would skip texels: fine stripes then come out as stripes
// of whichever texels it hit. From the shrunk copy they come out as their average.
TEST_F(MeterFixture, ArtShownUnderHalfSizeIsAveragedNotAliased) {
    stripes->SetActive(true);
    e.Step();
    OffscreenRenderer small(e, 135, 240);  // a quarter of the layout's pixels: 100 x 100 stripes
    small.Draw();
    const Pixels px = Read(small.Surface());
    int darkest = 255, brightest = 0;
    for (int y = 110; y < 130; ++y)
        for (int x = 57; x < 78; ++x) {
            const int g = px.At(x, y).g;
            darkest = std::min(darkest, g);
            brightest = std::max(brightest, g);
        }
    EXPECT_NEAR(darkest, 128, 2);
    EXPECT_NEAR(brightest, 128, 2);
}

TEST(SurfaceShrinkTest, AveragesTheAreaUnderEachPixelAtAnyRatio) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 5, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(src, nullptr);
    const Uint8 values[5] = {0, 100, 200, 50, 250};
    for (int x = 0; x < 5; ++x) static_cast<Uint32*>(src->pixels)[x] = 0xFF000000u | values[x];
    SDL_Surface* out = ShrinkSurface(src, 2, 1);
    ASSERT_NE(out, nullptr);
    // Each output pixel covers 2.5 source pixels: (0 + 100 + 100) / 2.5 and (100 + 50 + 250) / 2.5.
    EXPECT_EQ(static_cast<Uint32*>(out->pixels)[0] & 255, 80u);
    EXPECT_EQ(static_cast<Uint32*>(out->pixels)[1] & 255, 160u);
    EXPECT_EQ(static_cast<Uint32*>(out->pixels)[0] >> 24, 255u);
    SDL_FreeSurface(out);
    EXPECT_EQ(ShrinkSurface(src, 6, 1), nullptr) << "it only shrinks";
    SDL_FreeSurface(src);
}

// The app's own screens, run frame by frame as the window runs them (frames skipped, layers
// cached, rectangles redrawn), equal a from-scratch picture at each moment: the first-start
// notice (a pop-up), the meter switched off, live, and live with the aura display.
TEST(AppFramesTest, AppScreensEqualAFreshPictureAtEveryStep) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::TestEngine t;
    Engine& e = t.engine;
    e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
    OffscreenRenderer screen(e);
    Renderer& r = *screen.GetRenderer();
    RegisterScenes(e);
    e.Scenes().LoadNow(kMainSceneName);
    ScriptDriver driver(e, {.stepFrame = [&] {
                            e.Step();
                            ShowFrame(r);
                        }});
    auto fresh = [&] {
        OffscreenRenderer other(e);
        other.Draw();
        Pixels p = Read(other.Surface());
        e.Ui().SetSpriteSizer(screen.Sizer());
        return p;
    };
    for (const auto& [line, check] : kAppSteps) {
        const std::string answer = driver.Execute(line);
        ASSERT_EQ(answer.rfind("{\"ok\":true", 0), 0u) << line << ": " << answer;
        if (!check) continue;
        SCOPED_TRACE(check);
        EXPECT_LE(MaxDifference(Read(screen.Surface()), fresh()), 1);
    }
    EXPECT_GT(r.Stats().cacheBuilds, 0);
}

}  // namespace
}  // namespace ecto

namespace ecto {
namespace {

// Redrawing only the changed rectangles needs a GPU renderer (SDL's software one does not clip
// exactly), so this runs only with a display: `DISPLAY=:0 build/tests/ectometer_tests
// --gtest_filter=GpuFramesTest.*` (bench/run_sdl_bench.sh's Xvfb serves too).
// At the default shape, and on a tall phone's, where backdrops and dimmers reach past the
// layout and the pieces redrawn outside it must match too.
class GpuFramesTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GpuFramesTest, ChangedRectanglesEqualAWholeRedraw) {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    if (!std::getenv("DISPLAY") || (video && std::string(video) == "dummy"))
        GTEST_SKIP() << "needs a display with a GPU renderer";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::TestEngine t;
    Engine& e = t.engine;
    e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
    std::string error;
    const auto [width, height] = GetParam();
    auto w = Window::Open(e, WindowOptions{.width = width, .height = height, .vsync = false}, &error);
    ASSERT_NE(w, nullptr) << error;
    e.Ui().SetSpriteSizer(w->Sizer());
    RegisterScenes(e);
    e.Scenes().LoadNow(kMainSceneName);
    ScriptDriver driver(e, {.stepFrame = [&] { w->RunStep(); }});
    std::string pattern = (fs::temp_directory_path() / "ecto-gpu-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    for (const auto& [line, check] : kAppSteps) {
        const std::string answer = driver.Execute(line);
        ASSERT_EQ(answer.rfind("{\"ok\":true", 0), 0u) << line << ": " << answer;
        if (!check) continue;
        SCOPED_TRACE(check);
        // Nothing moved since the last frame: the screenshot is the frame as drawn piece by piece.
        ASSERT_TRUE(w->Screenshot((dir / "pieces.png").string()));
        w->GetRenderer().Invalidate();
        ASSERT_TRUE(w->Screenshot((dir / "whole.png").string()));
        EXPECT_LE(MaxDifference(Pixels((dir / "pieces.png").string()), Pixels((dir / "whole.png").string())), 1);
    }
    EXPECT_GT(w->GetRenderer().Stats().partial, 0);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GpuFramesTest, ::testing::Values(std::pair{540, 960}, std::pair{430, 932}));

}  // namespace
}  // namespace ecto
