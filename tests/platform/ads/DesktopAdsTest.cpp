// The desktop ads stand-in: what its listener hears and when, what it records (never the app
// key), where the banner sits, and an interstitial that holds every touch until it is closed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdsBannerListener.h"
#include "platform/ads/DesktopAds.h"
#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/Renderer.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

// The recording test expects appKeyLength 48 and searches the log for this key's first six
// characters, so a new value here needs both of those changed with it.
constexpr const char* kKey = "9c3e81f0a2d56b47e09c1fd83a6b2e5f0d47a19c8e2b63f5";

// Turns each banner callback into one string, in the order of the calls, so a test can compare
// what was heard and in which order with a single vector.
class Heard : public AdsBannerListener {
public:
    std::vector<std::string> events;
    void OnBannerLoaded(int height, bool isPrecache) override {
        // A height of 150 gives "loaded 150", and the suffix appears only for a precached banner,
        // so an exact match also proves that the flag was false.
        events.push_back("loaded " + std::to_string(height) + (isPrecache ? " precache" : ""));
    }
    void OnBannerFailedToLoad() override { events.push_back("failed"); }
    void OnBannerShown() override { events.push_back("shown"); }
    void OnBannerClicked() override { events.push_back("clicked"); }
    void OnBannerExpired() override { events.push_back("expired"); }
};

// Puts a plain app scene under the ads, so a tap that gets past an ad shows up in underClicks.
// Each test makes its own DesktopAds once SetUp has loaded that scene.
class DesktopAdsTest : public ::testing::Test {
protected:
    // Must stay above e, which refers into it: members are initialised in the order they are
    // declared.
    test::TestEngine t;
    Engine& e = t.engine;
    // Lives in the fixture and so outlasts any DesktopAds local to a test body; the listener
    // pointer handed over stays good until that object is gone.
    Heard heard;
    int underClicks = 0;

    void SetUp() override {
        // Switched on before any DesktopAds exists, so that its very first call is already among
        // the records.
        e.Recorder().SetEnabled(true);
        // The app below the ads: one full-screen button.
        e.Scenes().Register("Scene_Under", [this](SceneBuild& b) {
            SceneObject& canvas = b.Create("Canvas_Under");
            canvas.transform.MakeRect({});
            // The banner test compares the ads canvas with this same 130; the two numbers belong
            // together.
            canvas.Add<Canvas>().sortOrder = 130;
            SceneObject& under = b.Create("Button_Under", &canvas);
            // Anchors from corner to corner with no extra size stretch the button over the whole
            // canvas, so a tap anywhere reaches it unless something above takes the touch.
            under.transform.MakeRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
            under.Add<Image>().catchesTouches = true;
            under.Add<Button>().Bind("Under", [this] { ++underClicks; });
        });
        e.Scenes().LoadNow("Scene_Under");
        t.Frames(1);
    }
    // Pointer input is queued in pixels, hence the conversion from world units. Press and release
    // are both queued before the single frame runs, so one tap costs one frame of app time.
    void Tap(Vec2 world) {
        Vec2 px = e.GetScreen().WorldToScreen(world);
        e.Ui().Queue({PointerInput::Type::Down, 0, px});
        e.Ui().Queue({PointerInput::Type::Up, 0, px});
        t.Frames(1);
    }
    SceneObject& Object(std::string_view name) {
        SceneObject* o = e.Find(name);
        EXPECT_NE(o, nullptr) << "no object " << name;
        return *o;
    }
    // The midpoint is taken in the object's own space and only then carried into the world. With
    // RectMin (-540, 0) and RectSize (1080, 150) the local midpoint is (0, 75).
    Vec2 Centre(const SceneObject& o) {
        return o.transform.WorldMatrix().Apply(o.transform.RectMin() + o.transform.RectSize() * 0.5f);
    }
    // Taking the lines also empties the recorder, so a bare call drops whatever was recorded
    // before the step under test.
    std::vector<std::string> Records() { return e.Recorder().Take(); }
};

TEST_F(DesktopAdsTest, TheBannerLoadsOnALaterFrameAlongTheBottomEdgeAboveEveryOverlay) {
    DesktopAds ads(e);
    ads.Initialize(kKey, kAdInterstitial | kAdBanner);
    ads.SetBannerListener(&heard);
    ads.ShowBottomBanner();
    t.Frames(1);
    EXPECT_TRUE(heard.events.empty()) << "loading takes a moment";
    EXPECT_FALSE(ads.IsBannerShowing());
    // The extra 0.05 s is three frames at 60 a second, which keeps rounding to whole frames from
    // stopping just short of the load.
    t.Seconds(DesktopAds::kBannerLoadSeconds + 0.05);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded 150", "shown"}));

    SceneObject& banner = Object("AdsBanner");
    EXPECT_TRUE(banner.ActiveInHierarchy());
    Affine m = banner.transform.WorldMatrix();
    Vec2 low = m.Apply(banner.transform.RectMin());
    Vec2 high = m.Apply(banner.transform.RectMin() + banner.transform.RectSize());
    // The layout is 1920 units high and centred on the origin, so its bottom edge is at -960. The
    // strip's height must also agree with the 150 the listener was told.
    EXPECT_FLOAT_EQ(low.y, -960);
    EXPECT_FLOAT_EQ(high.y - low.y, 150);
    EXPECT_FLOAT_EQ(high.x - low.x, 1080);
    EXPECT_GT(Object("Canvas_Ads").Get<Canvas>()->sortOrder, 130);
    EXPECT_EQ(Object("Canvas_Ads").Scene(), SceneManager::kKeptScene);

    // The strip takes the touches over the app below it, and reports the click.
    Tap(Centre(banner));
    EXPECT_EQ(heard.events.back(), "clicked");
    EXPECT_EQ(underClicks, 0);
    ads.ShowBottomBanner();  // one banner per run: asking again loads nothing new
    t.Seconds(1);
    EXPECT_EQ(heard.events.size(), 3u);
}

// On a screen taller than the layout the banner still sits on the bottom of the safe area (on a
// phone, just above the home bar), at the layout's width and its own height.
TEST_F(DesktopAdsTest, TheBannerSitsOnTheSafeAreasBottomAtATallShape) {
    DesktopAds ads(e);
    ads.Initialize(kKey, kAdBanner);
    ads.SetBannerListener(&heard);
    ads.ShowBottomBanner();
    t.Seconds(DesktopAds::kBannerLoadSeconds + 0.05);
    Screen& screen = e.GetScreen();
    screen.SetSize(1170, 2532);
    screen.SetSafeArea({0, 141, 0, 102});
    t.Frames(1);
    const SceneObject& banner = Object("AdsBanner");
    const Affine m = banner.transform.WorldMatrix();
    const Vec2 low = screen.WorldToScreen(m.Apply(banner.transform.RectMin()));
    const Vec2 high = screen.WorldToScreen(m.Apply(banner.transform.RectMin() + banner.transform.RectSize()));
    EXPECT_NEAR(low.y, 2532 - 102, 0.5);
    EXPECT_NEAR(low.y - high.y, 150 * screen.PixelsPerUnit(), 0.5);
    EXPECT_NEAR(high.x - low.x, screen.ViewportW(), 0.5);
    // Touched where it is drawn, below the layout.
    Tap(screen.ScreenToWorld({585, 2532 - 102 - 20}));
    EXPECT_EQ(heard.events.back(), "clicked");
    EXPECT_EQ(underClicks, 0);
}

TEST_F(DesktopAdsTest, ABannerAskedForBeforeInitialiseFailsToLoad) {
    DesktopAds ads(e);
    ads.SetBannerListener(&heard);
    ads.ShowBottomBanner();
    t.Seconds(1);
    // One failure and nothing after it for a whole second: the request is answered once through
    // the listener, while the interstitial below is refused through its return value.
    EXPECT_EQ(heard.events, std::vector<std::string>{"failed"});
    EXPECT_FALSE(ads.IsBannerShowing());
    EXPECT_FALSE(ads.ShowInterstitial("StaticInterstitial"));
}

TEST_F(DesktopAdsTest, EveryCallIsRecordedWithTheKeyLengthButNeverTheKey) {
    DesktopAds ads(e);
    ads.DisableLocationPermissionCheck();
    ads.Initialize(kKey, kAdInterstitial | kAdBanner);
    ads.SetBannerListener(&heard);
    ads.ShowBottomBanner();
    ads.ShowInterstitial("Interstitial2");
    t.Seconds(1);
    // Whole lines are compared in order. Both banner events come after the interstitial call,
    // although the banner was asked for first, because it loads on a later frame.
    const std::vector<std::string> expected = {
        R"({"type":"ads","call":"DisableLocationPermissionCheck"})",
        R"({"type":"ads","call":"Initialize","appKeyLength":48,"interstitial":true,"banner":true})",
        R"({"type":"ads","call":"SetBannerListener","listener":true})",
        R"({"type":"ads","call":"ShowBanner","position":"bottom"})",
        R"({"type":"ads","call":"ShowInterstitial","placement":"Interstitial2","shown":true})",
        R"({"type":"ads","event":"BannerLoaded","height":150,"precache":false})",
        R"({"type":"ads","event":"BannerShown"})",
    };
    EXPECT_EQ(Records(), expected);
    // Searching for the first few characters instead of the whole key also catches a log line that
    // holds a shortened form of it.
    for (const std::string& line : e.GetLog().Lines()) EXPECT_EQ(line.find("9c3e81"), std::string::npos) << line;
}

TEST_F(DesktopAdsTest, WithoutAKeyNothingIsShown) {
    DesktopAds ads(e);
    ads.Initialize("", kAdInterstitial | kAdBanner);
    EXPECT_FALSE(ads.ShowInterstitial("StaticInterstitial"));
    EXPECT_EQ(Records().front(),
              R"({"type":"ads","call":"Initialize","appKeyLength":0,"interstitial":true,"banner":true})");
}

TEST_F(DesktopAdsTest, AnInterstitialHoldsEveryTouchUntilItsCloseButtonIsPressed) {
    DesktopAds ads(e);
    ads.Initialize(kKey, kAdInterstitial);
    ASSERT_TRUE(ads.ShowInterstitial("StaticInterstitial"));
    EXPECT_FALSE(ads.ShowInterstitial("Interstitial1")) << "one ad at a time";
    t.Frames(1);
    // The button can be found while it is still inactive. This reference is used again after the
    // ad closes, so the overlay's objects have to survive from one ad to the next.
    SceneObject& close = Object("Button_CloseAd");
    EXPECT_FALSE(close.ActiveInHierarchy());
    Tap({0, 0});
    Tap(Centre(close));  // where the close button will be: still nothing there to press
    EXPECT_EQ(underClicks, 0);
    EXPECT_TRUE(ads.IsInterstitialShowing());

    // The frames run by the taps above already count towards the delay, so waiting its full length
    // from here is sure to pass it.
    t.Seconds(DesktopAds::kCloseDelaySeconds);
    ASSERT_TRUE(close.ActiveInHierarchy());
    EXPECT_EQ(e.Ui().TopmostAt(Centre(close)), &close);
    Records();
    Tap(Centre(close));
    EXPECT_FALSE(ads.IsInterstitialShowing());
    EXPECT_EQ(Records(), std::vector<std::string>{R"({"type":"ads","event":"InterstitialClosed"})"});
    Tap({0, 0});
    EXPECT_EQ(underClicks, 1) << "closed, the ad lets touches through again";

    // The next ad starts with its close button hidden again.
    ASSERT_TRUE(ads.ShowInterstitial("Interstitial2"));
    t.Frames(1);
    EXPECT_FALSE(close.ActiveInHierarchy());
}

// The house ads advertise the app's own skins: the banner (its OPEN) and the interstitial's action
// ("TRY THEM ALL") lead to the destination the app set, the interstitial closing first. The back
// key is the ad's while it shows: swallowed until the close button is up, then it closes it.
TEST_F(DesktopAdsTest, TheHouseAdsLeadToTheAppAndTheBackKeyClosesTheAdOnceItMay) {
    DesktopAds ads(e);
    int opened = 0;
    ads.SetAdDestination([&] { ++opened; });
    ads.Initialize(kKey, kAdInterstitial | kAdBanner);
    ads.SetBannerListener(&heard);
    ads.ShowBottomBanner();
    t.Seconds(DesktopAds::kBannerLoadSeconds + 0.05);
    EXPECT_FALSE(ads.OnBackKey()) << "no interstitial: the key is the app's";
    EXPECT_FALSE(ads.CoversScreen());
    Tap(Centre(Object("Text_Action")));  // the banner's OPEN
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(heard.events.back(), "clicked");

    ASSERT_TRUE(ads.ShowInterstitial("StaticInterstitial"));
    t.Frames(1);
    EXPECT_TRUE(ads.CoversScreen());
    EXPECT_TRUE(ads.OnBackKey());
    EXPECT_TRUE(ads.IsInterstitialShowing()) << "its close button is not up yet";
    t.Seconds(DesktopAds::kCloseDelaySeconds);
    EXPECT_TRUE(ads.OnBackKey());
    EXPECT_FALSE(ads.IsInterstitialShowing());

    ASSERT_TRUE(ads.ShowInterstitial("Interstitial1"));
    t.Frames(1);
    Records();
    Tap(Centre(Object("Button_AdAction")));
    EXPECT_FALSE(ads.IsInterstitialShowing());
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(Records(), (std::vector<std::string>{R"({"type":"ads","event":"InterstitialClosed"})",
                                                   R"({"type":"ads","event":"InterstitialClicked"})"}));
    EXPECT_EQ(underClicks, 0);
}

TEST_F(DesktopAdsTest, TheOverlayGoesWithTheStandIn) {
    {
        DesktopAds ads(e);
        ads.Initialize(kKey, kAdInterstitial);
        ads.ShowInterstitial("StaticInterstitial");
        t.Frames(1);
        // Without this the later check for a missing canvas would prove nothing, since it would
        // also pass if the overlay had never been built.
        ASSERT_NE(e.Find("Canvas_Ads"), nullptr);
    }
    t.Frames(1);
    EXPECT_EQ(e.Find("Canvas_Ads"), nullptr);
    t.Seconds(2);  // its close routine must not outlive it
    Tap({0, 0});
    EXPECT_EQ(underClicks, 1);
}

// Every house-ad label keeps inside its own box at every window size, measured with the fonts it
// is drawn with: the banner's one-line texts stay on one line (at 900 x 500 the title used to
// wrap onto the subtitle below it), and the interstitial's message wraps within its height.
TEST_F(DesktopAdsTest, EveryLabelFitsItsBoxAtEveryWindowSize) {
    e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
    DesktopAds ads(e);
    ads.Initialize(kKey, kAdInterstitial | kAdBanner);
    ads.ShowBottomBanner();
    // Both ads have to be up before the loop, which looks for the labels of the banner and of the
    // interstitial's card at each size.
    t.Seconds(DesktopAds::kBannerLoadSeconds + 0.05);
    ASSERT_TRUE(ads.ShowInterstitial("StaticInterstitial"));
    t.Frames(1);
    OffscreenRenderer out(e);
    ASSERT_TRUE(out.IsValid());
    const std::pair<int, int> sizes[] = {{540, 960}, {900, 500}, {640, 360}, {360, 640}, {1920, 1080}};
    for (const auto& [w, h] : sizes) {
        out.Resize(w, h);
        out.Draw();
        // Fetched inside the loop because a reference kept from the size before would belong to
        // the renderer that has been replaced.
        TextCache& font = out.GetRenderer()->Texts();  // a new renderer for each size
        for (const char* ad : {"AdsBanner", "Image_Card"}) {
            for (SceneObject* o : Object(ad).Children()) {
                const Text* text = o->Get<Text>();
                if (!text) continue;
                SCOPED_TRACE(std::string(ad) + "/" + std::string(o->Name()) + " at " + std::to_string(w) + " x " +
                             std::to_string(h));
                const TextLayout& l = text->layout;
                EXPECT_FALSE(l.Last().cut) << "everything fits at some size: " << l.Last().text;
                if (std::string_view(ad) == "AdsBanner") {
                    // Wrapping puts line breaks into the laid-out text, so equality with the
                    // source text proves that a banner label stayed on one line. The card's labels
                    // may wrap and are left out.
                    EXPECT_EQ(l.Last().text, text->text);
                }
                std::istringstream lines(l.Last().text);
                int count = 0;
                for (std::string line; std::getline(lines, line); ++count)
                    EXPECT_LE(font.LineWidth(line, l.Last().pixelSize, text->bold), l.BoxWidth()) << line;
                if (count > 1) {
                    // The height of wrapped text is its line count times the line skip: three
                    // lines at a skip of 40 need a box at least 120 high.
                    EXPECT_LE(count * font.LineSkip(l.Last().pixelSize, text->bold), l.BoxHeight());
                }
            }
        }
    }
}

}  // namespace
}  // namespace ecto
