// The drawing path, through OffscreenRenderer's screenshots: each check reads one pixel of the
// written PNG where a feature shows (a pivot, a rotation's direction, a mirror, a fade, an
// additive glow, a group's opacity, text alignment, the letterbox), so a fault in taking the
// item matrix apart or in the colour maths shows as a wrong colour at a named point. The
// pictures are made by the test itself; the fonts come from the build's assets.
#include "platform/sdl/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Image.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Text.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/TextureCache.h"
#include "tests/platform/sdl/TestPictures.h"
#include "tests/support/PngImage.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

using test::Rgb;
using Shot = test::PngImage;  // a screenshot read back from its PNG

constexpr Rgb kBackground{0, 0, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};

testing::AssertionResult Near(const Shot& shot, int x, int y, Rgb want, int tolerance = 8) {
    const Rgb got = shot.At(x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got << ", want " << want;
}

// 540 x 960 pixels show the 1080 x 1920 layout at half scale: unit (x, y) is pixel
// (270 + x / 2, 480 - y / 2).
struct RendererTest : ::testing::Test {
    test::TestEngine t;
    Engine& e = t.engine;
    fs::path root;
    Text* label = nullptr;

    RendererTest() {
        std::string pattern = (fs::temp_directory_path() / "ecto-sdl-XXXXXX").string();
        root = mkdtemp(pattern.data());
        e.SetAssetRoot(root.string());
        // A bar, red on its left half and blue on its right, so rotations and mirrors show.
        test::WritePng(root / "art/test/bar.png", 80, 20,
                       [](int x, int) { return x < 40 ? 0xFFFF0000u : 0xFF0000FFu; });
        test::WritePng(root / "art/test/white.png", 40, 40, [](int, int) { return 0xFFFFFFFFu; });
        test::WritePng(root / "art/test/red.png", 60, 60, [](int, int) { return 0xFFFF0000u; });
        test::WritePng(root / "art/test/green.png", 60, 60, [](int, int) { return 0xFF00FF00u; });
        const fs::path fonts = fs::path(ECTO_TEST_ASSET_DIR) / "fonts";
        fs::create_directories(root / "fonts");
        for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            std::error_code ec;
            fs::copy_file(fonts / f, root / "fonts" / f, ec);
            EXPECT_FALSE(ec) << "no built font " << (fonts / f) << ": build ecto_fonts (platform/sdl/fonts.cmake)";
        }
        e.Scenes().Register("Scene_Draw", [this](SceneBuild& b) { Build(b); });
        e.Scenes().LoadNow("Scene_Draw");
        e.Step();
    }
    ~RendererTest() override { fs::remove_all(root); }

    static SceneObject& Sprite(SceneBuild& b, const char* name, const char* art, Vec2 at, Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = b.Create(name);
        o.Add<SpriteRenderer>(art, pivot);
        o.transform.SetLocalPosition(at);
        return o;
    }
    static SceneObject& Rect(SceneBuild& b, const char* name, SceneObject* parent, Vec2 at, Vec2 size) {
        SceneObject& o = b.Create(name, parent);
        o.transform.MakeRect({.anchoredPosition = at, .sizeDelta = size});
        return o;
    }

    void Build(SceneBuild& b) {
        b.Create("Camera").Add<Camera>().background = {0, 0, 128 / 255.0f, 1};
        // Pivot at the bar's left end, turned a quarter counter-clockwise: it rises from
        // (-300, 400), red first, then blue.
        Sprite(b, "Rotated", "test/bar", {-300, 400}, {0, 0.5f}).transform.SetLocalRotation(90);
        // Mirrored left to right about its centre at (300, 400): blue left, red right.
        Sprite(b, "Mirrored", "test/bar", {300, 400}).transform.SetLocalScale({-1, 1});
        Sprite(b, "Faded", "test/white", {-300, 0}).Get<SpriteRenderer>()->color.a = 0.5f;
        Sprite(b, "Red", "test/red", {0, 0});
        // Drawn after Red (higher order) and 20 units to its right, adding light.
        auto& glow = *Sprite(b, "Glow", "test/green", {20, 0}).Get<SpriteRenderer>();
        glow.blend = BlendMode::Additive;
        glow.sortingOrder = 1;
        Sprite(b, "Missing", "test/nope", {300, 0});

        SceneObject& canvas = b.Create("Canvas");
        canvas.Add<Canvas>();
        canvas.transform.MakeRect({});
        canvas.transform.SetRootSize({1080, 1920});
        SceneObject& group = Rect(b, "CG_Panel", &canvas, {0, 0}, {1080, 1920});
        group.Add<OpacityGroup>().alpha = 0.5f;
        Rect(b, "Fill_Half", &group, {300, -400}, {100, 100}).Add<Image>();
        Rect(b, "Fill_Quarter", &group, {300, -600}, {100, 100}).Add<Image>().color.a = 0.5f;
        // Two full blocks, left-aligned in a 500-unit rectangle spanning x -450..50.
        label = &Rect(b, "Text_Label", &canvas, {-200, -400}, {500, 150}).Add<Text>("\u2588\u2588", 100);
        label->align = TextAlign::Left;
        label->color = {1, 1, 0, 1};
    }

    std::string ShotPath(const char* name) const { return (root / name).string(); }
};

TEST_F(RendererTest, DrawsTheListWithItsPlacementColourAndBlending) {
    OffscreenRenderer off(e);
    ASSERT_TRUE(off.IsValid());
    ASSERT_TRUE(off.Screenshot(ShotPath("a.png")));
    Shot s(ShotPath("a.png"));
    ASSERT_TRUE(s.Valid());

    // Rotated about its pivot: origin pixel (120, 280), 40 px up, 10 px wide.
    EXPECT_TRUE(Near(s, 120, 275, kRed));
    EXPECT_TRUE(Near(s, 120, 246, kBlue));
    EXPECT_TRUE(Near(s, 120, 290, kBackground));  // nothing below the pivot
    EXPECT_TRUE(Near(s, 132, 265, kBackground));  // nor beside the bar
    // Mirrored: centred on pixel (420, 280).
    EXPECT_TRUE(Near(s, 405, 280, kBlue));
    EXPECT_TRUE(Near(s, 435, 280, kRed));
    // Half-faded white over the background.
    EXPECT_TRUE(Near(s, 120, 480, {128, 128, 191}));
    // The additive glow: yellow over the red square, background plus green beside it.
    EXPECT_TRUE(Near(s, 275, 480, kYellow));
    EXPECT_TRUE(Near(s, 290, 480, {0, 255, 128}));
    EXPECT_TRUE(Near(s, 259, 480, kRed));
    // A missing picture draws nothing.
    EXPECT_TRUE(Near(s, 420, 480, kBackground));
    // The opacity group halves its white fill, and multiplies a half-transparent one to a quarter.
    EXPECT_TRUE(Near(s, 420, 680, {128, 128, 191}));
    EXPECT_TRUE(Near(s, 420, 780, {64, 64, 160}));
    // Left-aligned text starts at the rectangle's left edge (pixel 45) and stops well short of
    // its right edge (pixel 295).
    EXPECT_TRUE(Near(s, 52, 680, kYellow));
    EXPECT_TRUE(Near(s, 280, 680, kBackground));
    EXPECT_TRUE(Near(s, 40, 680, kBackground));
}

TEST_F(RendererTest, AWideOutputShowsTheBackgroundToItsEdgesAndKeepsTheMappingCentred) {
    OffscreenRenderer off(e, 640, 960);  // 100 px wider than the layout: 50 px beside it each side
    ASSERT_TRUE(off.Screenshot(ShotPath("wide.png")));
    Shot s(ShotPath("wide.png"));
    ASSERT_TRUE(s.Valid());
    EXPECT_EQ(s.Width(), 640);
    EXPECT_TRUE(Near(s, 20, 480, kBackground));  // no black bars
    EXPECT_TRUE(Near(s, 620, 480, kBackground));
    EXPECT_TRUE(Near(s, 60, 480, kBackground));
    EXPECT_TRUE(Near(s, 170, 480, {128, 128, 191}));  // the faded square, 50 px further right
    // The engine's screen follows, so pointer pixels map the way the picture shows.
    EXPECT_EQ(e.GetScreen().WorldToScreen({-300, 0}).x, 170);
}

TEST_F(RendererTest, RendersTextOnlyWhenItChangesAndReportsAMissingPictureOnce) {
    OffscreenRenderer off(e);
    off.Draw();
    TextCache& texts = off.GetRenderer()->Texts();
    const int64_t first = texts.RenderCount();
    EXPECT_EQ(first, 1);
    off.Draw();
    off.Draw();
    EXPECT_EQ(texts.RenderCount(), first);
    label->text = "changed";
    off.Draw();
    EXPECT_EQ(texts.RenderCount(), first + 1);

    int missing = 0;
    for (const std::string& line : e.GetLog().Lines()) missing += line.find("art/test/nope.png") != std::string::npos;
    EXPECT_EQ(missing, 1);
}

TEST_F(RendererTest, DeferredPicturesAreSizedFromTheirHeaderAndLoadedWhenDrawnOrLater) {
    OffscreenRenderer off(e);
    TextureCache& pictures = off.GetRenderer()->Textures();
    pictures.DeferLoads();
    const auto& size = off.GetRenderer()->Sizer();  // as the draw list asks, with the scene's asset root
    const size_t before = pictures.Count();
    EXPECT_EQ(size("test/bar"), (Vec2{80, 20}));
    EXPECT_EQ(size("test/green"), (Vec2{60, 60}));
    EXPECT_EQ(pictures.Count(), before);  // sizing alone decodes nothing

    EXPECT_NE(pictures.Get("test/green").texture, nullptr);  // drawn before its turn
    EXPECT_EQ(pictures.Count(), before + 1);
    while (pictures.LoadSized(0)) {}
    EXPECT_EQ(pictures.Count(), before + 2);
    EXPECT_EQ(size("test/bar"), (Vec2{80, 20}));
    EXPECT_NE(pictures.Get("test/bar").texture, nullptr);

    // A missing picture still reads as no picture, reported when it is sized.
    EXPECT_EQ(size("test/nope"), (Vec2{0, 0}));
    int missing = 0;
    for (const std::string& line : e.GetLog().Lines()) missing += line.find("art/test/nope.png") != std::string::npos;
    EXPECT_EQ(missing, 1);
}

// ---- any screen shape ---------------------------------------------------------------------------

struct ShapeCase {
    int w, h;
    ScreenInsets safe;  // screen pixels
};

std::ostream& operator<<(std::ostream& os, const ShapeCase& c) {
    return os << c.w << "x" << c.h << " safe " << c.safe.left << "," << c.safe.top << "," << c.safe.right << ","
              << c.safe.bottom;
}

// A backdrop that covers the screen (red, a world sprite of the layout's size), a square of the
// layout that pokes out past its right edge (green), and a half-dimmed touch-catching cover
// over a canvas, as a pop-up has.
struct AnyShapeTest : ::testing::TestWithParam<ShapeCase> {
    test::TestEngine t;
    Engine& e = t.engine;
    fs::path root;

    AnyShapeTest() {
        std::string pattern = (fs::temp_directory_path() / "ecto-shape-XXXXXX").string();
        root = mkdtemp(pattern.data());
        e.SetAssetRoot(root.string());
        test::WritePng(root / "art/test/red.png", 54, 96, [](int, int) { return 0xFFFF0000u; });
        test::WritePng(root / "art/test/green.png", 60, 60, [](int, int) { return 0xFF00FF00u; });
        e.Scenes().Register("Scene_Shape", [](SceneBuild& b) {
            b.Create("Camera").Add<Camera>().background = {0, 0, 128 / 255.0f, 1};
            SpriteRenderer& back = b.Create("Background").Add<SpriteRenderer>("test/red");
            back.size = {1080, 1920};
            back.coversScreen = true;
            SceneObject& poke = b.Create("Poke");
            poke.Add<SpriteRenderer>("test/green").size = {200, 200};
            poke.transform.SetLocalPosition({540, 0});
            SceneObject& canvas = b.Create("Canvas");
            canvas.Add<Canvas>();
            canvas.transform.MakeRect({});
            canvas.transform.SetRootSize({1080, 1920});
            SceneObject& dim = b.Create("Image_Back", &canvas);
            dim.transform.MakeRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
            Image& cover = dim.Add<Image>();
            cover.color = {0, 0, 0, 0.5f};
            cover.coversScreen = true;
        });
        e.Scenes().LoadNow("Scene_Shape");
        e.Step();
    }
    ~AnyShapeTest() override { fs::remove_all(root); }
};

TEST_P(AnyShapeTest, BackdropsAndDimmersReachEveryEdgeAndTheLayoutStaysInTheSafeArea) {
    const ShapeCase& c = GetParam();
    OffscreenRenderer off(e, c.w, c.h);
    e.GetScreen().SetSafeArea(c.safe);
    const std::string png = (root / "shape.png").string();
    ASSERT_TRUE(off.Screenshot(png));
    Shot s(png);
    ASSERT_TRUE(s.Valid());
    const Rgb dimmedRed{128, 0, 0};
    for (auto [x, y] : {std::pair{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}, {c.w / 2, 0}, {0, c.h / 2}})
        EXPECT_TRUE(Near(s, x, y, dimmedRed, 2)) << "the backdrop and the dimmer reach the edges";

    // The layout fits in the safe area, centred in it.
    const Screen& screen = e.GetScreen();
    const float left = screen.ViewportX(), top = screen.ViewportY();
    const float right = left + screen.ViewportW(), bottom = top + screen.ViewportH();
    EXPECT_GE(left, c.safe.left - 0.5f);
    EXPECT_GE(top, c.safe.top - 0.5f);
    EXPECT_LE(right, static_cast<float>(c.w) - c.safe.right + 0.5f);
    EXPECT_LE(bottom, static_cast<float>(c.h) - c.safe.bottom + 0.5f);
    EXPECT_NEAR(screen.ViewportW() / screen.ViewportH(), 1080.0 / 1920.0, 0.01);
    EXPECT_TRUE(std::abs(left - c.safe.left - (static_cast<float>(c.w) - c.safe.right - right)) < 1 ||
                std::abs(top - c.safe.top - (static_cast<float>(c.h) - c.safe.bottom - bottom)) < 1);

    // What belongs to the layout is cut at its edge: the square shows inside, not past it.
    const int midY = static_cast<int>(top + screen.ViewportH() / 2);
    EXPECT_TRUE(Near(s, static_cast<int>(right) - 3, midY, {0, 128, 0}, 2));
    if (right + 3 < static_cast<float>(c.w)) {
        EXPECT_TRUE(Near(s, static_cast<int>(right) + 3, midY, dimmedRed, 2));
    }

    // A touch beside the layout still lands on the dimmer, so nothing below it can be pressed.
    SceneObject* hit = e.Ui().TopmostAt(screen.ScreenToWorld({1, 1}));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "Image_Back");
}

INSTANTIATE_TEST_SUITE_P(Shapes, AnyShapeTest,
                         ::testing::Values(ShapeCase{540, 960, {}}, ShapeCase{390, 844, {}},
                                           ShapeCase{1170, 2532, {0, 141, 0, 102}}, ShapeCase{844, 390, {}},
                                           ShapeCase{2532, 1170, {141, 0, 141, 63}}, ShapeCase{1366, 768, {}},
                                           ShapeCase{900, 500, {}}, ShapeCase{540, 1400, {}}));

// A shelf that covers the width (yellow, 200 units tall across the layout's middle) and a strip
// docked to the bottom of a canvas that fits the safe area (red, the layout's width).
struct ReachTest : ::testing::TestWithParam<ShapeCase> {
    test::TestEngine t;
    Engine& e = t.engine;

    ReachTest() {
        e.Scenes().Register("Scene_Reach", [](SceneBuild& b) {
            b.Create("Camera").Add<Camera>().background = {0, 0, 128 / 255.0f, 1};
            SceneObject& layout = b.Create("Canvas_Layout");
            layout.Add<Canvas>();
            SceneObject& shelf = b.Create("Shelf", &layout);
            shelf.transform.MakeRect({.sizeDelta = {1080, 200}});
            Image& band = shelf.Add<Image>();
            band.color = {1, 1, 0, 1};
            band.coversWidth = true;
            SceneObject& safe = b.Create("Canvas_Safe");
            safe.Add<Canvas>().fitsSafeArea = true;
            SceneObject& strip = b.Create("Strip", &safe);
            strip.transform.MakeRect(
                {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0}, .sizeDelta = {1080, 100}});
            strip.Add<Image>().color = {1, 0, 0, 1};
        });
        e.Scenes().LoadNow("Scene_Reach");
        e.Step();
    }
};

TEST_P(ReachTest, AShelfReachesTheSideEdgesAndADockedStripTheSafeBottom) {
    const ShapeCase& c = GetParam();
    OffscreenRenderer off(e, c.w, c.h);
    e.GetScreen().SetSafeArea(c.safe);
    e.Step();  // the safe canvas takes the screen's shape on a frame
    off.Draw();
    const Screen& screen = e.GetScreen();
    const SDL_Surface* surface = off.Surface();
    const auto at = [&](float x, float y) {
        const int px = std::clamp(static_cast<int>(x), 0, c.w - 1), py = std::clamp(static_cast<int>(y), 0, c.h - 1);
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + py * surface->pitch;
        uint32_t v = 0;
        std::memcpy(&v, row + px * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(v, surface->format, &r, &g, &b);
        return Rgb{r, g, b};
    };
    const float ppu = screen.PixelsPerUnit(), midX = screen.ViewportX() + screen.ViewportW() / 2;
    const float midY = screen.ViewportY() + screen.ViewportH() / 2;
    EXPECT_EQ(at(0, midY), kYellow) << "the shelf reaches the left edge";
    EXPECT_EQ(at(static_cast<float>(c.w - 1), midY), kYellow) << "and the right";
    EXPECT_EQ(at(0, midY - 100 * ppu - 2), kBackground) << "but keeps its height";

    const float safeBottom = screen.SafeY() + screen.SafeH();
    EXPECT_EQ(at(midX, safeBottom - 2), kRed) << "the strip sits on the safe area's bottom";
    EXPECT_EQ(at(midX, safeBottom - 100 * ppu - 2), kBackground) << "at its own height";
    if (safeBottom + 2 < static_cast<float>(c.h)) {
        EXPECT_EQ(at(midX, safeBottom + 2), kBackground) << "not below it";
    }
    if (screen.ViewportX() > 3) {
        EXPECT_EQ(at(screen.ViewportX() - 3, safeBottom - 2), kBackground) << "the layout's width";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReachTest,
                         ::testing::Values(ShapeCase{540, 960, {}}, ShapeCase{540, 1400, {}},
                                           ShapeCase{1170, 2532, {0, 141, 0, 102}}, ShapeCase{1366, 768, {}},
                                           ShapeCase{2532, 1170, {141, 0, 141, 63}}));

// ---- text drawn in the lines the layout fitted -----------------------------------------------

struct TextLinesCase {
    const char* what;
    std::string text;
    float boxWidth, fontSize;  // reference units
    bool bold;
    int screenW, screenH;
};

std::ostream& operator<<(std::ostream& os, const TextLinesCase& c) {
    return os << c.what << " at " << c.screenW << "x" << c.screenH;
}

// White text on black, alone on the screen: every drawn line is a band of lit pixel rows.
struct TextLinesTest : ::testing::TestWithParam<TextLinesCase> {
    test::TestEngine t;
    Engine& e = t.engine;
    fs::path root;
    Text* label = nullptr;

    TextLinesTest() {
        std::string pattern = (fs::temp_directory_path() / "ecto-lines-XXXXXX").string();
        root = mkdtemp(pattern.data());
        e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
        const TextLinesCase& c = GetParam();
        e.Scenes().Register("Scene_Lines", [this, &c](SceneBuild& b) {
            b.Create("Camera").Add<Camera>().background = {0, 0, 0, 1};
            SceneObject& canvas = b.Create("Canvas");
            canvas.Add<Canvas>();
            canvas.transform.MakeRect({});
            canvas.transform.SetRootSize({1080, 1920});
            SceneObject& box = b.Create("Text_Message", &canvas);
            box.transform.MakeRect({.anchoredPosition = {0, 0}, .sizeDelta = {c.boxWidth, 900}});
            label = &box.Add<Text>(c.text, c.fontSize);
            label->bold = c.bold;
            label->color = {1, 1, 1, 1};
        });
        e.Scenes().LoadNow("Scene_Lines");
        e.Step();
    }
    ~TextLinesTest() override { fs::remove_all(root); }
};

int LitBands(const Shot& s) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < s.Height(); ++y) {
        bool lit = false;
        for (int x = 0; x < s.Width() && !lit; ++x) lit = s.At(x, y).r > 96;
        bands += lit && !inBand;
        inBand = lit;
    }
    return bands;
}

TEST_P(TextLinesTest, DrawsTheLinesTheLayoutFitted) {
    const TextLinesCase& c = GetParam();
    OffscreenRenderer off(e, c.screenW, c.screenH);
    const std::string png = (root / "lines.png").string();
    ASSERT_TRUE(off.Screenshot(png));
    const std::string& fitted = label->layout.Last().text;
    const int laid = 1 + static_cast<int>(std::count(fitted.begin(), fitted.end(), '\n'));
    Shot s(png);
    ASSERT_TRUE(s.Valid());
    EXPECT_EQ(LitBands(s), laid) << "laid out as:\n" << fitted;
    EXPECT_GE(laid, 2) << "each case wraps";
}

const std::string kNotice =
    "Just for fun! Ectometer simulates its readings and detects nothing: no ghosts, no "
    "spirits, no fields. Enjoy the show.";

INSTANTIATE_TEST_SUITE_P(
    Widths, TextLinesTest,
    ::testing::Values(
        TextLinesCase{"first-start notice", kNotice, 740, 46, false, 390, 844},
        TextLinesCase{"first-start notice", kNotice, 740, 46, false, 430, 932},
        TextLinesCase{"first-start notice", kNotice, 740, 46, false, 540, 960},
        TextLinesCase{"first-start notice", kNotice, 740, 46, false, 1080, 1920},
        TextLinesCase{"bold caption", "Choose your detector and switch it on", 520, 60, true, 390, 844},
        TextLinesCase{"bold caption", "Choose your detector and switch it on", 520, 60, true, 430, 932},
        TextLinesCase{"narrow column", "A reading of fifty one point seven milligauss", 300, 44, false, 390, 844},
        TextLinesCase{"narrow column", "A reading of fifty one point seven milligauss", 300, 44, false, 430, 932}),
    [](const ::testing::TestParamInfo<TextLinesCase>& info) {
        std::string name = std::string(info.param.what) + "_" + std::to_string(info.param.screenW);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace ecto
