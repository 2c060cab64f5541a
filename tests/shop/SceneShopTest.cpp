#include "shop/SceneShop.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/SkinTable.h"
#include "platform/config/Config.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/Renderer.h"
#include "tests/shop/ShopFixture.h"

namespace ecto {
namespace {

using test::ShopTest;

constexpr int kLastRow = static_cast<int>(kSkinCount) - 1;

TEST_F(ShopTest, OpensOnTheCurrentSkinsRowWithOneRowPerCatalogueSkin) {
    Open();
    SceneShop& s = *Selector();
    ASSERT_EQ(s.arrayRows.size(), kSkinCount);
    for (size_t i = 0; i < kSkinCount; ++i) {
        ShopRow& row = *s.arrayRows[i];
        EXPECT_EQ(row.Object().Name(), "arrayRows[" + std::to_string(i) + "]");
        EXPECT_EQ(row.SkinID(), kSkins[i].id);
        EXPECT_EQ(row.Object().transform.AnchoredPosition(), (Vec2{1080 * (static_cast<float>(i) + 0.5f), -1104}));
        // The current skin's row carries the in-use mark, the others the select mark.
        EXPECT_EQ(row.buttonAction->GO_Selected->ActiveSelf(), i == 0) << i;
        EXPECT_EQ(row.buttonAction->GO_Select->ActiveSelf(), i != 0) << i;
        EXPECT_EQ(row.callBackRow.Count(), 1u);
    }
    EXPECT_EQ(s.Background->transform.SizeDelta().x, static_cast<float>(kSkinCount) * 1080.0f);
    EXPECT_EQ(ScrollX(), 0);
    EXPECT_EQ(MessageAlpha(), 1);
    EXPECT_FALSE(e.Find("GO_Camera"));  // the selector's own camera went with the hand-over
    EXPECT_EQ(s.Canvas_Shop->renderCamera.Get(), Main().mainCamera.Get());
    EXPECT_TRUE(Logged("_swipeWidth = 216"));
}

// On a screen taller than the layout the backdrop grows, but the brass rule stays under the
// title, beside the buttons' tops, and still runs to the screen's side edges.
TEST_F(ShopTest, AtATallShapeTheRuleRunsUnderTheTitle) {
    Open(540, 1400);
    OffscreenRenderer out(e, 540, 1400);
    ASSERT_TRUE(out.IsValid());
    out.Draw();
    const SDL_Surface* surface = out.Surface();
    const auto brass = [&](int x, int y) {
        uint32_t v = 0;
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        std::memcpy(&v, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(v, surface->format, &r, &g, &b);
        return r > b + 40;
    };
    const auto rowAt = [&](std::string_view name, float up) {  // up 0: its bottom, 1: its top
        for (const DrawItem& item : out.GetRenderer()->LastDrawList().Items()) {
            if (!item.object || item.object->Name() != name) continue;
            const Vec2 p = item.matrix.Apply(item.min + Vec2{0, item.size.y * up});
            return static_cast<int>(e.GetScreen().WorldToScreen(p).y);
        }
        ADD_FAILURE() << "no " << name << " drawn";
        return 0;
    };
    const int titleBottom = rowAt("Text_Title", 0), backMiddle = rowAt("Button_Back", 0.5f);
    std::vector<int> rows;
    for (int y = 0; y < backMiddle; ++y)
        if (brass(1, y) && brass(538, y)) rows.push_back(y);
    ASSERT_FALSE(rows.empty()) << "a brass rule across the screen";
    EXPECT_GT(rows.front(), titleBottom);
    EXPECT_LT(rows.back(), backMiddle);
}

TEST_F(ShopTest, OpeningOnTheThirdRowJumpsThereWithoutAnimation) {
    const std::string third(kSkins[2].id);
    test::RegisterFakeSkin(e, third);
    e.Prefs().SetString("CurrentSelectedSkin", third);
    Open();
    EXPECT_EQ(Centre(), 2);
    EXPECT_EQ(ScrollX(), -2 * 1080.0f);
    t.Frames(5);
    EXPECT_EQ(ScrollX(), -2 * 1080.0f);
    EXPECT_TRUE(Selector()->arrayRows[2]->buttonAction->GO_Selected->ActiveSelf());
}

// On a 1080-pixel-wide screen a swipe needs strictly more than 216 pixels, either way.
TEST_F(ShopTest, ASwipeNeedsMoreThanAFifthOfTheScreenWidth) {
    struct Case {
        float travel;  // pixels to the left; negative: to the right
        int from, to;
    };
    const Case cases[] = {{216, 0, 0}, {217, 0, 1}, {-216, 1, 1}, {-217, 1, 0}};
    Open();
    for (const Case& c : cases) {
        Selector()->ScrollToItem(Selector()->arrayRows[static_cast<size_t>(c.from)].Get(), false);
        Drag(600, 600 - c.travel);
        Settle();
        EXPECT_EQ(Centre(), c.to) << c.travel;
        EXPECT_FLOAT_EQ(ScrollX(), -1080.0f * static_cast<float>(c.to)) << c.travel;
    }
}

TEST_F(ShopTest, TheStripFollowsTheFingerAndASmallDragSettlesBack) {
    Open();
    Down(600);
    MoveTo(500);
    EXPECT_FLOAT_EQ(ScrollX(), -100);
    MoveTo(650);
    EXPECT_FLOAT_EQ(ScrollX(), 50);
    Up(650);
    t.Seconds(0.1);
    EXPECT_GT(ScrollX(), 0);  // on its way back, not there at once
    Settle();
    EXPECT_FLOAT_EQ(ScrollX(), 0);
    EXPECT_EQ(MessageAlpha(), 1);
}

// A window smaller or larger than the reference canvas: the strip moves by the pointer's travel
// in canvas units, so it stays under the finger; the swipe threshold is a fifth of the layout's
// width as drawn, which in a landscape window is narrower than the window (900 x 500 draws it
// 281 pixels wide: a swipe needs more than 56, not more than 180).
struct WindowCase {
    const char* name;
    int width, height;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class ShopWindowTest : public ShopTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ShopWindowTest, TheStripStaysUnderTheFinger) {
    const WindowCase c = GetParam();
    Open(c.width, c.height);
    const float unitsPerPixel = 1.0f / e.GetScreen().PixelsPerUnit();
    const float y = static_cast<float>(c.height) / 2;
    const float x0 = static_cast<float>(c.width) / 2;
    const float travel = 1080 * e.GetScreen().PixelsPerUnit() / 5;  // just at the threshold: no swipe
    EXPECT_FLOAT_EQ(Selector()->SwipeWidth(), travel);
    const Vec2 before = e.GetScreen().ScreenToWorld({x0, y});
    e.Ui().Queue({PointerInput::Type::Down, 0, {x0, y}});
    e.Step();
    e.Ui().Queue({PointerInput::Type::Move, 0, {x0 - travel, y}});
    e.Step();
    EXPECT_NEAR(ScrollX(), -travel * unitsPerPixel, 1e-3);
    // The point of the strip that was under the finger is under it still.
    const Vec2 after = e.GetScreen().ScreenToWorld({x0 - travel, y});
    EXPECT_NEAR(ScrollX(), after.x - before.x, 1e-3);
    EXPECT_EQ(Centre(), 0);
    e.Ui().Queue({PointerInput::Type::Move, 0, {x0 - travel - 1, y}});
    e.Step();
    EXPECT_EQ(Centre(), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, ShopWindowTest,
                         ::testing::Values(WindowCase{"Half", 540, 960}, WindowCase{"Double", 2160, 3840},
                                           WindowCase{"Landscape", 900, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, ALongDragAcrossThreeWidthsMovesOneRow) {
    Open();
    Drag(1000, 1000 - 3 * 1080, 30);
    Settle();
    EXPECT_EQ(Centre(), 1);
    EXPECT_FLOAT_EQ(ScrollX(), -1080);
}

TEST_F(ShopTest, ADragPastEitherEndSpringsBackAndKeepsTheMessage) {
    Open();
    Drag(300, 800);  // right on the first row
    EXPECT_EQ(Centre(), 0);
    Settle();
    EXPECT_FLOAT_EQ(ScrollX(), 0);
    EXPECT_TRUE(Selector()->MessageIsOn());
    EXPECT_EQ(MessageAlpha(), 1);

    Selector()->ScrollToItem(Selector()->arrayRows[kLastRow].Get(), false);
    Drag(800, 300);  // left on the last row
    Settle();
    EXPECT_EQ(Centre(), kLastRow);
    EXPECT_FLOAT_EQ(ScrollX(), -kLastRow * 1080);
    EXPECT_EQ(MessageAlpha(), 1);
}

TEST_F(ShopTest, TheFirstSwipeFadesTheMessageAndLaterOnesLeaveIt) {
    Open();
    Down(800);
    MoveTo(500);
    EXPECT_EQ(Centre(), 1);
    EXPECT_FALSE(Selector()->MessageIsOn());
    t.Seconds(0.1);
    EXPECT_GT(MessageAlpha(), 0);
    EXPECT_LT(MessageAlpha(), 1);
    t.Seconds(0.11);
    EXPECT_EQ(MessageAlpha(), 0);
    Up(500);
    Drag(800, 300);
    Settle();
    EXPECT_EQ(MessageAlpha(), 0);
    EXPECT_EQ(Centre(), 2);
    // Back, and open again: the message is back and the strip on the current skin.
    Selector()->Trigger_ButtonClick_Back();
    Detector("DetectorMain")->callBackSkin.Invoke("GoToShop");
    t.Frames(1);
    EXPECT_EQ(MessageAlpha(), 1);
    EXPECT_EQ(ScrollX(), 0);
}

// Once the hint has faded, page dots in its band show which row is in view.
TEST_F(ShopTest, PageDotsTakeTheHintsPlaceAndMarkTheRowInView) {
    Open();
    SceneShop& shop = *Selector();
    ASSERT_EQ(shop.arrayPageDots.size(), shop.arrayRows.size());
    EXPECT_EQ(shop.CG_PageDots->alpha, 0) << "under the hint";
    Drag(800, 300);
    Settle();
    EXPECT_EQ(MessageAlpha(), 0);
    EXPECT_EQ(shop.CG_PageDots->alpha, 1);
    for (size_t i = 0; i < shop.arrayPageDots.size(); ++i)
        EXPECT_EQ(shop.arrayPageDots[i]->color, i == 1 ? SceneShop::kDotInView : SceneShop::kDotOther) << "dot " << i;
    shop.Step(1);
    Settle();
    EXPECT_EQ(shop.arrayPageDots[2]->color, SceneShop::kDotInView);
    EXPECT_EQ(shop.arrayPageDots[1]->color, SceneShop::kDotOther);
}

TEST_F(ShopTest, BackReportsTheEmptyIdThenHides) {
    Open();
    std::vector<std::pair<std::string, bool>> reports;
    bool shownWhenReported = false;
    Selector()->callBackSelectSkin.Subscribe(this, [&](std::string id, bool isTemp) {
        reports.emplace_back(id, isTemp);
        shownWhenReported = Selector()->IsShown();
    });
    e.Recorder().Take();
    Selector()->Trigger_ButtonClick_Back();
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, bool>>{{"", false}}));
    EXPECT_TRUE(shownWhenReported);
    EXPECT_FALSE(Selector()->IsShown());
    EXPECT_EQ(LoaderState(), POPUP_STATE::PASSIVE);
    auto ads = Events("ads");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["placement"], "Interstitial1");
}

TEST_F(ShopTest, ChoosingARowHidesThenShowsTheLoaderThenReports) {
    Open();
    bool hiddenWhenReported = false;
    POPUP_STATE loaderWhenReported = POPUP_STATE::PASSIVE;
    std::string reported;
    Selector()->callBackSelectSkin.Subscribe(this, [&](std::string id, bool) {
        reported = id;
        hiddenWhenReported = !Selector()->IsShown();
        loaderWhenReported = LoaderState();
    });
    Selector()->arrayRows[1]->Trigger_ButtonClick();
    EXPECT_EQ(reported, "DetectorSoviet");
    EXPECT_TRUE(hiddenWhenReported);
    EXPECT_NE(loaderWhenReported, POPUP_STATE::PASSIVE);
    t.Frames(3);
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorSoviet"});
    EXPECT_EQ(e.Prefs().GetString("CurrentSelectedSkin", ""), "DetectorSoviet");
    EXPECT_TRUE(Selector()->arrayRows[1]->buttonAction->GO_Selected->ActiveSelf());
    EXPECT_FALSE(Selector()->arrayRows[0]->buttonAction->GO_Selected->ActiveSelf());
    EXPECT_EQ(LoaderState(), POPUP_STATE::PASSIVE);
}

TEST_F(ShopTest, APressOnARowButtonChoosesItAndASwipeStartingThereDoesNot) {
    Open();
    Selector()->ScrollToItem(Selector()->arrayRows[1].Get(), false);
    t.Frames(1);
    // The row button sits 545 units below the row's centre (y -144): window y 960 + 689.
    const float buttonY = 960 + 689;
    e.Ui().Queue({PointerInput::Type::Down, 0, {540, buttonY}});
    e.Ui().Queue({PointerInput::Type::Move, 0, {200, buttonY}});
    e.Step();
    e.Ui().Queue({PointerInput::Type::Up, 0, {200, buttonY}});
    e.Step();
    EXPECT_TRUE(Selector()->IsShown());  // a swipe, not a choice
    Settle();
    EXPECT_EQ(Centre(), 2);
    Selector()->ScrollToItem(Selector()->arrayRows[1].Get(), false);
    t.Frames(1);
    SceneObject* hit = e.Ui().TopmostAt(e.GetScreen().ScreenToWorld({540, buttonY}));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Path(), "Canvas_Shop/GO_Content/RT_RowsContainer/arrayRows[1]/buttonAction");
    e.Ui().Queue({PointerInput::Type::Down, 0, {540, buttonY}});
    e.Ui().Queue({PointerInput::Type::Up, 0, {540, buttonY}});
    e.Step();
    EXPECT_FALSE(Selector()->IsShown());
    t.Frames(3);
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorSoviet"});
}

// The current row's button sits where the detector's selector button was: the second tap of a
// double tap on that button must not choose (and reload) the current skin.
TEST_F(ShopTest, ARowPressRightAfterOpeningChoosesNothing) {
    Open();
    Selector()->Trigger_ButtonClick_Back();
    Detector("DetectorMain")->callBackSkin.Invoke("GoToShop");
    t.Frames(6);
    Selector()->arrayRows[0]->Trigger_ButtonClick();
    EXPECT_TRUE(Selector()->IsShown());
    t.Seconds(SceneShop::kPressDelaySeconds);
    Selector()->arrayRows[0]->Trigger_ButtonClick();
    EXPECT_FALSE(Selector()->IsShown());
}

TEST_F(ShopTest, ThePrivacyLinkOpensTheMakersPageWhenThereIsOne) {
    Open();
    std::vector<std::string> opened;
    Selector()->openUrl = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    e.Recorder().Take();
    Selector()->Trigger_ButtonClick_GoTo();  // the default settings name no server
    EXPECT_TRUE(Events("url").empty());
    EXPECT_TRUE(Logged("The privacy page is not opened: no server_base_address is set"));
    auto config = std::make_unique<Config>();
    ASSERT_TRUE(config->ApplyOverride("server_base_address=https://example.org").Ok());
    e.SetConfig(std::move(config));
    Selector()->Trigger_ButtonClick_GoTo();
    auto urls = Events("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], "https://example.org/about/privacy");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/about/privacy"});
    EXPECT_TRUE(Selector()->IsShown());
}

TEST_F(ShopTest, KeysAndTheWheelMoveOneRowAndEnterAndEscapeChooseAndLeave) {
    Open();
    e.Ui().QueueMove(MoveDirection::Left);  // the first row: springs back
    e.Step();
    EXPECT_EQ(Centre(), 0);
    EXPECT_TRUE(Selector()->MessageIsOn());
    e.Ui().QueueMove(MoveDirection::Right);
    e.Step();
    EXPECT_EQ(Centre(), 1);
    EXPECT_FALSE(Selector()->MessageIsOn());
    e.onScroll.Invoke({0, -1});  // one notch down: the next row
    EXPECT_EQ(Centre(), 2);
    e.onScroll.Invoke({0, 0.5f});  // half a notch up: nothing yet
    EXPECT_EQ(Centre(), 2);
    e.onScroll.Invoke({0, 0.5f});
    EXPECT_EQ(Centre(), 1);
    e.onScroll.Invoke({0, -static_cast<float>(kSkinCount + 1)});  // to the last row, then against its end
    EXPECT_EQ(Centre(), kLastRow);
    Settle();
    EXPECT_FLOAT_EQ(ScrollX(), -kLastRow * 1080);

    e.onKey.Invoke("Escape");
    EXPECT_FALSE(Selector()->IsShown());
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorMain"});
    e.onKey.Invoke("Enter");  // hidden: the selector takes no key
    t.Frames(3);
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorMain"});

    Detector("DetectorMain")->callBackSkin.Invoke("GoToShop");
    t.Seconds(SceneShop::kPressDelaySeconds);
    e.Ui().QueueMove(MoveDirection::Right);
    e.Step();
    e.onKey.Invoke("Enter");
    t.Frames(3);
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorSoviet"});
}

TEST_F(ShopTest, AHiddenSelectorTakesNoSwipe) {
    Open();
    Selector()->Trigger_ButtonClick_Back();
    Drag(800, 200);
    Settle();
    EXPECT_EQ(ScrollX(), 0);
    EXPECT_EQ(Centre(), 0);
    EXPECT_EQ(Selector()->TouchState(), 0);
}

// An idle selector draws one row; a finger brings in the neighbours, a scroll every row it
// passes over, and the strip at rest is back to one.
TEST_F(ShopTest, OnlyTheRowsInViewAreActive) {
    Open();
    auto active = [this] {
        std::vector<bool> out;
        for (auto& row : Selector()->arrayRows) out.push_back(row->Object().ActiveSelf());
        return out;
    };
    // One flag per row of the skin table, those of `on` set.
    auto only = [](std::initializer_list<size_t> on) {
        std::vector<bool> out(kSkinCount, false);
        for (size_t i : on) out[i] = true;
        return out;
    };
    EXPECT_EQ(active(), only({0}));
    Down(600);
    EXPECT_EQ(active(), only({0, 1}));
    MoveTo(300);  // a swipe to the second row
    Up(300);
    t.Seconds(0.1);
    EXPECT_TRUE(active()[0] && active()[1]);
    Settle();
    EXPECT_EQ(active(), only({1}));
    e.onScroll.Invoke({0, -2});  // two rows on: every row on the way shows while it runs
    EXPECT_EQ(active(), only({1, 2, 3}));
    Settle();
    EXPECT_EQ(active(), only({3}));
}

// The detector beneath is put away while the selector covers it, and back as it was on Back.
TEST_F(ShopTest, TheDetectorRestsUnderTheSelectorAndReturnsOnBack) {
    Open();
    SceneObject& detector = Detector("DetectorMain")->Object();
    EXPECT_FALSE(detector.ActiveInHierarchy());
    Selector()->Trigger_ButtonClick_Back();
    EXPECT_TRUE(detector.ActiveInHierarchy());
    Detector("DetectorMain")->callBackSkin.Invoke("GoToShop");
    EXPECT_FALSE(detector.ActiveInHierarchy());
    t.Seconds(SceneShop::kPressDelaySeconds);
    Selector()->arrayRows[2]->Trigger_ButtonClick();  // a skin with no scene: the detector stays
    EXPECT_TRUE(detector.ActiveInHierarchy());
}

TEST_F(ShopTest, ARowWhoseSkinHasNoSceneLogsAndTheDetectorStays) {
    Open();
    test::FakeDetector* d = Detector("DetectorMain");
    Selector()->arrayRows[2]->Trigger_ButtonClick();
    EXPECT_TRUE(Logged("Skin \"DetectorSPE\" is not shown: its scene \"Scene_DetectorSPE\" is not built yet"));
    EXPECT_EQ(LoaderState(), POPUP_STATE::PASSIVE);
    EXPECT_FALSE(Selector()->IsShown());
    t.Frames(3);
    EXPECT_EQ(Detector("DetectorMain"), d);
    EXPECT_EQ(e.Prefs().GetString("CurrentSelectedSkin", ""), "DetectorMain");
}

}  // namespace
}  // namespace ecto
