// The key help panel (F1) keeps inside the layout's area in every language: one wordier than
// English, or a narrow window, gets smaller letters rather than a panel off the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Catalogue.h"
#include "platform/core/LanguageChoice.h"
#include "platform/core/Translations.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

struct Pixel {
    int r, g, b;
};

Pixel At(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

// Every language's key help, at phone, desktop and small landscape window sizes.
TEST(HelpOverlayTest, EveryLanguagesKeyHelpStaysInsideTheLayout) {
    for (std::string_view language : LanguageChoice::Available()) {
        test::TestEngine t;
        t.engine.SetAssetRoot(ECTO_TEST_ASSET_DIR);
        if (language != LanguageChoice::kEnglish) {
            std::ifstream in(std::string(ECTO_TEST_ASSET_DIR) + "/locale/" + std::string(language) + ".mo",
                             std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            Translations::Of(t.engine).Use(std::string(language), Catalogue::Parse(bytes));
            ASSERT_NE(Translations::Of(t.engine).GetCatalogue(), nullptr) << language;
        }
        std::vector<std::string> lines;
        for (const std::string& line : Window::HelpLines()) lines.push_back(Tr(t.engine, line));
        t.engine.Scenes().Register("Scene_Red", [](SceneBuild& b) {
            b.Create("Camera").Add<Camera>().background = {1, 0, 0, 1};
        });
        t.engine.Scenes().LoadNow("Scene_Red");
        t.Frames(1);
        for (const auto& [w, h] : {std::pair{360, 640}, std::pair{540, 960}, std::pair{900, 500}}) {
            SCOPED_TRACE(std::string(language) + " at " + std::to_string(w) + " x " + std::to_string(h));
            OffscreenRenderer out(t.engine, w, h);
            ASSERT_TRUE(out.IsValid());
            out.Draw();
            out.GetRenderer()->DrawOverlay(lines);
            SDL_RenderFlush(out.SdlRenderer());
            SDL_Surface* s = out.Surface();
            // The panel darkens the red from the layout's top-left corner on; the layout's right
            // edge (the window's in a portrait window, the letterbox's in a landscape one) and
            // its bottom stay red.
            const Screen& screen = t.engine.GetScreen();
            const int left = static_cast<int>(screen.ViewportX()),
                      right = left + static_cast<int>(screen.ViewportW()) - 2;
            const int row = h / 30;
            EXPECT_LT(At(s, left + 12, row).r, 150) << "no panel drawn";
            EXPECT_GT(At(s, right, row).r, 200) << "the panel runs past the layout's right edge";
            EXPECT_GT(At(s, left + 12, static_cast<int>(screen.ViewportY() + screen.ViewportH()) - 2).r, 200)
                << "the panel runs past the layout's bottom";
            bool lit = false;  // and the letters are there, light on the dark panel
            for (int x = left; x < right && !lit; ++x)
                for (int y = 0; y < h / 3 && !lit; ++y) lit = At(s, x, y).g > 150;
            EXPECT_TRUE(lit);
        }
    }
}

}  // namespace
}  // namespace ecto
