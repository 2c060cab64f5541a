// The app's catalogues, one table over every language the build compiles (po/LINGUAS): each
// text of the template is translated, with its placeholders and line breaks intact, and every
// label of the app, built in that language, fits its box at every window size with the fonts
// it is drawn with: shrunk at most to the layout's smallest size, never cut with an ellipsis.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/EntertainmentNotice.h"
#include "platform/ads/DesktopAds.h"
#include "platform/bridge/ShareToast.h"
#include "platform/core/Catalogue.h"
#include "platform/core/LanguageChoice.h"
#include "platform/core/Text.h"
#include "platform/core/Translations.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/Renderer.h"
#include "scenes/Scenes.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

// A file that cannot be opened reads as empty text, which LoadCatalogue takes as missing. Binary
// mode keeps the bytes of a .mo as they are.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The C escapes a .pot writes.
std::string Unquote(std::string_view quoted) {
    std::string out;
    // Starts after the opening quote and stops before the closing one, so both are dropped.
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '\\' && i + 2 < quoted.size()) {
            c = quoted[++i];
            // An escaped quote or backslash stands for itself. "a\nb" with its quotes is six
            // characters and comes out as three: a, a line break, b.
            c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
        out += c;
    }
    return out;
}

// An empty msgidPlural means the text has no plural, and its translation then has exactly one
// form.
struct TemplateText {
    std::string msgid, msgidPlural;
};

// The template's texts, header left out.
std::vector<TemplateText> ReadTemplate() {
    std::istringstream pot(ReadFile(std::string(ECTO_TEST_SOURCE_DIR) + "/po/ectometer.pot"));
    std::vector<TemplateText> out;
    // The string that a following line of bare quoted text continues, or null when such a line
    // belongs to nothing wanted here.
    std::string* into = nullptr;
    for (std::string line; std::getline(pot, line);) {
        if (line.rfind("msgid_plural ", 0) == 0) {
            // A plural belongs to the msgid read just before it, so out must not be empty here;
            // the .pot format keeps that order.
            into = &out.back().msgidPlural;
            *into = Unquote(line.substr(13));
        } else if (line.rfind("msgid ", 0) == 0) {
            // Growing the vector may move its elements and leave `into` dangling, so it is pointed
            // at the new entry before it is used again.
            out.push_back({});
            into = &out.back().msgid;
            *into = Unquote(line.substr(6));
        } else if (line.rfind("\"", 0) == 0 && into) {
            *into += Unquote(line);
        } else {
            // A msgstr, a comment or a blank line ends the text. Otherwise the header's lines
            // after its msgstr would be added to its empty msgid, and it would no longer be
            // recognised below.
            into = nullptr;
        }
    }
    // Done after the whole file is read: a long text also starts as msgid "" and gets its words
    // from the lines after it.
    std::erase_if(out, [](const TemplateText& t) { return t.msgid.empty(); });
    return out;
}

// English is left out because it is the language of the msgids themselves and is used without a
// catalogue.
std::vector<std::string> Languages() {
    std::vector<std::string> out;
    for (std::string_view l : LanguageChoice::Available())
        if (l != LanguageChoice::kEnglish) out.emplace_back(l);
    return out;
}

// On failure the result is empty and *error says why; error must not be null.
std::optional<Catalogue> LoadCatalogue(const std::string& language, std::string* error) {
    const std::string bytes = ReadFile(std::string(ECTO_TEST_ASSET_DIR) + "/locale/" + language + ".mo");
    if (bytes.empty()) {
        *error = "no compiled catalogue locale/" + language + ".mo in the build's assets";
        return std::nullopt;
    }
    return Catalogue::Parse(bytes, error);
}

// "{folder}", "{what}"...: the marks a translation must keep, each as often.
std::multiset<std::string> Marks(std::string_view text) {
    // A multiset ignores order but keeps counts: a translation may put {file} before {folder}, but
    // may not drop one or use it twice. A brace that is never closed ends the search.
    std::multiset<std::string> out;
    for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        const size_t end = text.find('}', at);
        if (end == std::string_view::npos) break;
        out.insert(std::string(text.substr(at, end - at + 1)));
    }
    return out;
}

// The code points of UTF-8 text (a broken sequence reads as U+FFFD).
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte in
        // this place matches nothing and gives 0.
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A bad lead byte or a sequence cut off by the end costs one byte, so the loop moves on
        // and reads nothing past the text.
        if (n == 0 || i + n > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte, then each further byte adds six
        // bits. For C3 A9: 0xC3 & 0x1F = 3, and (3 << 6) | 0x29 = 0xE9.
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The code point ranges the browser build keeps of the fonts (scripts/web.sh, --unicodes=).
std::vector<std::pair<char32_t, char32_t>> WebFontRanges() {
    const std::string script = ReadFile(std::string(ECTO_TEST_SOURCE_DIR) + "/scripts/web.sh");
    const size_t at = script.find("--unicodes='");
    std::vector<std::pair<char32_t, char32_t>> out;
    if (at == std::string::npos) return out;
    // 12 is the length of the searched option with its opening quote; the list runs to the next
    // single quote.
    std::istringstream list(script.substr(at + 12, script.find('\'', at + 12) - at - 12));
    for (std::string range; std::getline(list, range, ',');) {
        const size_t dash = range.find('-');
        // U+0020-007E gives 0x20 to 0x7E, both included. Without a dash the count passed to substr
        // is huge and takes the rest, and the range is that one code point.
        const auto from = static_cast<char32_t>(std::stoul(range.substr(2, dash - 2), nullptr, 16));
        const auto to =
            dash == std::string::npos ? from : static_cast<char32_t>(std::stoul(range.substr(dash + 1), nullptr, 16));
        out.emplace_back(from, to);
    }
    return out;
}

struct LanguageCatalogueTest : ::testing::TestWithParam<std::string> {};

// Every letter of the translations is drawn: DejaVu Sans has it (regular and bold, on the
// desktop) and the browser's cut of the fonts keeps it.
TEST_P(LanguageCatalogueTest, EveryLetterIsInTheFontsOfBothBuilds) {
    std::string error;
    const std::optional<Catalogue> catalogue = LoadCatalogue(GetParam(), &error);
    ASSERT_TRUE(catalogue) << error;
    // SDL_ttf may already be running from another test in this process, so it is started only when
    // it is not.
    ASSERT_EQ(TTF_WasInit() || TTF_Init() == 0, true);
    TTF_Font* fonts[2] = {TTF_OpenFont((std::string(ECTO_TEST_ASSET_DIR) + "/fonts/DejaVuSans.ttf").c_str(), 20),
                          TTF_OpenFont((std::string(ECTO_TEST_ASSET_DIR) + "/fonts/DejaVuSans-Bold.ttf").c_str(), 20)};
    ASSERT_TRUE(fonts[0] && fonts[1]) << TTF_GetError();
    const auto web = WebFontRanges();
    ASSERT_FALSE(web.empty()) << "no --unicodes= list in scripts/web.sh";
    // Sets, so that a letter used in many texts is reported once.
    std::set<char32_t> missing, notOnWeb;
    catalogue->ForEach(
        [&](std::string_view, std::string_view, std::string_view, std::span<const std::string_view> forms) {
            for (std::string_view form : forms)
                for (char32_t cp : CodePoints(form)) {
                    // A line break splits lines and needs no glyph.
                    if (cp == '\n') continue;
                    // Lacking in either font is enough: a label may be drawn regular or bold.
                    for (TTF_Font* f : fonts)
                        if (!TTF_GlyphIsProvided32(f, cp)) missing.insert(cp);
                    if (std::none_of(web.begin(), web.end(),
                                     [cp](const auto& r) { return cp >= r.first && cp <= r.second; }))
                        notOnWeb.insert(cp);
                }
        });
    for (TTF_Font* f : fonts) TTF_CloseFont(f);
    for (char32_t cp : missing)
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << " is not in DejaVu Sans";
    for (char32_t cp : notOnWeb)
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp) << " is cut from the browser's fonts";
}

TEST_P(LanguageCatalogueTest, TranslatesEveryTextWithItsMarksAndLineBreaks) {
    std::string error;
    const std::optional<Catalogue> catalogue = LoadCatalogue(GetParam(), &error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_FALSE(catalogue->PluralRuleBroken()) << catalogue->Header();
    EXPECT_NE(catalogue->Header().find("Language: " + GetParam() + "\n"), std::string_view::npos)
        << catalogue->Header();

    // Holds the texts without a context, since ReadTemplate reads no contexts. The views are
    // copied into strings.
    std::map<std::string, std::vector<std::string>> translated;
    catalogue->ForEach([&](std::string_view context, std::string_view msgid, std::string_view,
                           std::span<const std::string_view> forms) {
        if (context.empty()) translated[std::string(msgid)].assign(forms.begin(), forms.end());
    });
    const std::vector<TemplateText> texts = ReadTemplate();
    // Guards the loop below, which would pass without checking anything if the template came back
    // empty.
    ASSERT_GT(texts.size(), 50u) << "po/ectometer.pot read wrong";
    std::set<std::string> inTemplate;
    for (const TemplateText& t : texts) {
        inTemplate.insert(t.msgid);
        SCOPED_TRACE("msgid \"" + t.msgid + "\"");
        auto found = translated.find(t.msgid);
        ASSERT_NE(found, translated.end()) << "not translated";
        // The plural rule in the catalogue's own header decides how many forms a text with a
        // plural needs.
        const size_t forms = t.msgidPlural.empty() ? 1 : catalogue->Rule().Count();
        ASSERT_EQ(found->second.size(), forms);
        for (const std::string& form : found->second) {
            EXPECT_FALSE(form.empty());
            // Plural forms, too, are held against the singular msgid, so each must carry the same
            // marks and as many line breaks.
            EXPECT_EQ(Marks(form), Marks(t.msgid)) << form;
            EXPECT_EQ(std::count(form.begin(), form.end(), '\n'), std::count(t.msgid.begin(), t.msgid.end(), '\n'))
                << form;
            EXPECT_EQ(form.find(TextLayout::kEllipsis), std::string::npos) << "an ellipsis reads as a cut text";
        }
    }
    // The other direction: a translation whose text has left the template is reported as well.
    for (const auto& [msgid, forms] : translated) EXPECT_TRUE(inTemplate.count(msgid)) << "obsolete: " << msgid;
}

// The label fitted as the renderer fits it, at the text's size on screen.
TextLayout::Fitted FitOnScreen(const SceneObject& o, const Text& t, float pixelsPerUnit, TextMeasurer& m) {
    const std::optional<Renderer::TextBox> box =
        Renderer::TextBoxOf(t, o.transform.WorldMatrix(), o.transform.RectSize(), pixelsPerUnit);
    // Without a box there is nothing to measure, and the label counts as not cut.
    if (!box) return {t.text, 0, false};
    return TextLayout::Lay(t.text, box->pixelSize, t.bold, box->width, box->height, m);
}

// Phones, a desktop window, the window at its smallest, landscape.
constexpr std::pair<int, int> kWindowSizes[] = {{360, 640}, {390, 844}, {430, 932},   {540, 960},
                                                {640, 360}, {900, 500}, {1080, 1920}, {1170, 2532}};

// The ads are an optional because they are made in SetUp, after the scenes are loaded; declared
// last, they are destroyed before the engine they refer to.
struct LanguageFitTest : ::testing::TestWithParam<std::string> {
    test::TestEngine t;
    Engine& e = t.engine;
    std::optional<DesktopAds> ads;

    void SetUp() override {
        e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
        // The catalogue is installed before any scene loads, so that labels are built in the
        // language under test. A fatal failure here keeps the test body from running.
        if (GetParam() != "en") {
            std::string error;
            std::optional<Catalogue> catalogue = LoadCatalogue(GetParam(), &error);
            ASSERT_TRUE(catalogue) << error;
            Translations::Of(e).Use(GetParam(), std::move(catalogue));
        }
        // The main scene on a first start (the notice up), the selector, and the house ads.
        RegisterScenes(e);
        e.Scenes().LoadNow(kMainSceneName);
        t.Frames(3);
        e.Scenes().LoadNow("Scene_Shop");
        t.Frames(2);
        ads.emplace(e);
        ads->Initialize("key", kAdInterstitial | kAdBanner);
        ads->ShowBottomBanner();
        // Waits just past the banner's load time, so that its label is there to be measured.
        t.Seconds(DesktopAds::kBannerLoadSeconds + 0.05);
        ASSERT_TRUE(ads->ShowInterstitial("StaticInterstitial"));
        t.Frames(1);
    }

    // Every label with a text of the loaded scenes (or of those under `only`), at every window size.
    void ExpectEveryLabelFits(TextMeasurer& m, int& checked, const SceneObject* only = nullptr) {
        e.ForEachObject([&](SceneObject& o) {
            const Text* text = o.Get<Text>();
            if (!text || text->text.empty()) return;
            // Climbs from the label towards the root. With `only` set, `up` ends at it or, for a
            // label elsewhere, at null, which skips the label. Without it the loop does not run
            // and each label with text counts.
            const SceneObject* up = &o;
            while (only && up && up != only) up = up->Parent();
            if (!up) return;
            // Counted once per label, not once per window size.
            ++checked;
            for (const auto& [w, h] : kWindowSizes) {
                // Set before measuring, because the pixels per unit follow from it. The engine
                // keeps the last size of the table afterwards.
                e.GetScreen().SetSize(w, h);
                const TextLayout::Fitted fit = FitOnScreen(o, *text, e.GetScreen().PixelsPerUnit(), m);
                EXPECT_FALSE(fit.cut) << GetParam() << ": " << o.Name() << " under " << o.Parent()->Name() << " at "
                                      << w << " x " << h << " is cut: \"" << fit.text << "\"";
            }
        });
    }
};

TEST_P(LanguageFitTest, EveryLabelFitsItsBoxAtEveryWindowSize) {
    OffscreenRenderer out(e);
    ASSERT_TRUE(out.IsValid());
    out.Draw();  // opens the fonts
    TextMeasurer& fonts = out.GetRenderer()->Texts();
    // Proves that real fonts are measuring: with widths of zero, any text would seem to fit.
    ASSERT_GT(fonts.LineWidth("Ectometer", 40, false), 0) << "no fonts in " << ECTO_TEST_ASSET_DIR;
    int checked = 0;
    ExpectEveryLabelFits(fonts, checked);
    EXPECT_GT(checked, 25) << "the scenes were not built";

    // The share toasts, each as long as it gets.
    const std::string saved = TrFill(TrFill(Tr(e, "Share card saved in {folder}\n{file}"), "folder", "~/Pictures"),
                                     "file", "Ectometer-share-20270103-101500.png");
    for (const std::string& notice :
         {saved + "\n" + Tr(e, "The text and the path are on the clipboard."),
          Tr(e, "The share card could not be saved.") + "\n" + Tr(e, "The share text is on the clipboard.")}) {
        SceneObject& toast = ShareToast::Show(e, notice);
        t.Frames(1);
        int lines = 0;
        ExpectEveryLabelFits(fonts, lines, &toast);
        // Exactly one label hangs under the toast; 0 would mean that the fit was never checked.
        EXPECT_EQ(lines, 1);
    }
}

// The language code becomes the end of the test's name, where gtest accepts letters, digits and
// underscores: pt_BR would do, pt-BR would not.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageCatalogueTest, ::testing::ValuesIn(Languages()),
                         [](const auto& info) { return info.param; });
// English joins here, though it has no catalogue to check, because its labels have to fit their
// boxes too.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageFitTest, ::testing::ValuesIn([] {
                             std::vector<std::string> all = Languages();
                             all.insert(all.begin(), "en");
                             return all;
                         }()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ecto
