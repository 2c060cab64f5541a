// The advertising manager: its start-up calls, the rationing of interstitials (launch date,
// first request, cool-down, clocks moved back), one stamp for every caller, and the banner
// events it passes on. The wall clock is the engine's fixed one, moved with ShiftWall.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ads/AdsSdk.h"
#include "platform/config/Config.h"
#include "platform/prefs/PrefStore.h"
#include "services/ManagerAds.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

// What the manager asked of the SDK, in order.
struct SdkCalls {
    std::vector<std::string> calls;
    std::vector<double> at;  // frame time of each call
    std::string appKey;
    AdsBannerListener* listener = nullptr;
    int Shown() const {
        int n = 0;
        for (auto& c : calls) n += c.rfind("ShowInterstitial", 0) == 0;
        return n;
    }
};

class FakeSdk : public AdsSdk {
public:
    FakeSdk(Engine& e, SdkCalls& log) : _e(e), _log(log) {}
    void DisableLocationPermissionCheck() override { Add("DisableLocationPermissionCheck"); }
    void Initialize(const std::string& appKey, unsigned adTypes) override {
        _log.appKey = appKey;
        Add("Initialize " + std::to_string(adTypes));
    }
    void SetBannerListener(AdsBannerListener* listener) override {
        _log.listener = listener;
        Add("SetBannerListener");
    }
    void ShowBottomBanner() override { Add("ShowBottomBanner"); }
    bool ShowInterstitial(const std::string& placement) override {
        Add("ShowInterstitial " + placement);
        return true;
    }

private:
    void Add(std::string call) {
        _log.calls.push_back(std::move(call));
        _log.at.push_back(_e.GetClock().Time());
    }
    Engine& _e;
    SdkCalls& _log;
};

class ManagerAdsTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    SdkCalls sdk;

    // The manager on its own object, created with the local clock at `localSeconds` (0: as it is),
    // and run to its first frame.
    ManagerAds& Start(double localSeconds = 0) {
        if (localSeconds != 0) e.GetClock().ShiftWall(localSeconds - e.GetClock().LocalSeconds());
        ManagerAds& ads = e.CreateObject("ManagerAds").Add<ManagerAds>();
        ads.UseSdk(std::make_unique<FakeSdk>(e, sdk));
        t.Frames(1);
        return ads;
    }
    int32_t Stamp() { return e.Prefs().GetInt(ManagerAds::kKeyTimeStamp, -1); }
};

TEST_F(ManagerAdsTest, OneSecondAfterTheFirstFrameTheSdkIsSetUpAndTheBannerShown) {
    e.Prefs().SetInt(ManagerAds::kKeyTimeStamp, 12345);  // left over from the last run
    e.Recorder().SetEnabled(true);
    ManagerAds& ads = Start();
    const double first = t.Now();
    EXPECT_TRUE(ads.bannerAds);
    EXPECT_EQ(Stamp(), 0) << "every run starts without a cool-down";
    t.Seconds(0.9);
    EXPECT_TRUE(sdk.calls.empty());
    t.Seconds(0.2);
    const std::vector<std::string> expected = {"DisableLocationPermissionCheck",
                                               "Initialize " + std::to_string(kAdInterstitial | kAdBanner),
                                               "SetBannerListener", "ShowBottomBanner"};
    ASSERT_EQ(sdk.calls, expected);
    for (double at : sdk.at) EXPECT_NEAR(at - first, 1.0, 1.0 / 60 + 1e-9);
    EXPECT_EQ(sdk.listener, &ads);
    EXPECT_EQ(sdk.appKey, e.GetConfig().GetString("ads_app_key"));
    for (const std::string& line : e.GetLog().Lines()) EXPECT_EQ(line.find(sdk.appKey), std::string::npos) << line;
    for (const std::string& ev : e.Recorder().Events()) EXPECT_EQ(ev.find(sdk.appKey), std::string::npos) << ev;
    t.Seconds(5);
    EXPECT_EQ(sdk.calls.size(), expected.size()) << "the routine runs once";
}

TEST_F(ManagerAdsTest, WithBannersOffTheSdkIsSetUpWithoutABanner) {
    ManagerAds& ads = Start();
    ads.bannerAds = false;
    t.Seconds(1.1);
    EXPECT_EQ(sdk.calls.size(), 3u);
    EXPECT_EQ(sdk.calls.back(), "SetBannerListener");
    ads.ShowBanner();
    ads.RequestBanner();
    EXPECT_EQ(sdk.calls.size(), 3u);
    ads.bannerAds = true;
    ads.RequestBanner();
    EXPECT_EQ(sdk.calls.back(), "ShowBottomBanner");
}

// ---- rationing -------------------------------------------------------------------------------

struct Request {
    double shift;  // seconds the wall clock moves before the request
    bool shown;
};

struct TimingCase {
    const char* name;
    int gap;  // "TimeForInterstitial"; -1: absent (60)
    std::vector<Request> requests;
};

class InterstitialTiming : public ManagerAdsTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(InterstitialTiming, EachRequestIsGrantedOrRefusedByTheStampAndTheGap) {
    const TimingCase& c = GetParam();
    if (c.gap >= 0) e.Prefs().SetInt(ManagerAds::kKeyGap, c.gap);
    ManagerAds& ads = Start();
    for (size_t i = 0; i < c.requests.size(); ++i) {
        e.GetClock().ShiftWall(c.requests[i].shift);
        const int before = sdk.Shown();
        const int32_t stampBefore = Stamp();
        ads.ShowInterstitial("StaticInterstitial");
        const bool shown = sdk.Shown() > before;
        EXPECT_EQ(shown, c.requests[i].shown) << "request " << i;
        if (!shown && i > 0) {
            EXPECT_EQ(Stamp(), stampBefore) << "a refusal keeps the stamp, request " << i;
        }
        if (shown) {
            EXPECT_EQ(Stamp(), static_cast<int32_t>(e.GetClock().LocalSeconds())) << "request " << i;
        }
    }
}

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    ManagerAds, InterstitialTiming,
    ::testing::Values(
        // The first request only stamps; then more than 60 s must pass since the last grant.
        TimingCase{"DefaultGap", -1, {{0, false}, {61, true}, {60, false}, {1, true}, {30, false}, {31, true}}},
        TimingCase{"FirstRequestStartsTheCoolDown", -1, {{0, false}, {60, false}, {1, true}}},
        // No gap: any later second is enough, the same second is not.
        TimingCase{"ZeroGap", 0, {{0, false}, {0, false}, {1, true}, {0, false}, {0.5, false}, {1, true}, {1, true}}},
        // A clock put back before the stamp refuses until stamp + gap has passed again.
        TimingCase{
            "ClockMovedBack", -1, {{0, false}, {61, true}, {-3600, false}, {3600, false}, {60, false}, {1, true}}},
        TimingCase{"GapFromTheSettings", 300, {{0, false}, {299, false}, {1, false}, {1, true}}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST_F(ManagerAdsTest, TheLaunchDateIsMidnightOfTheFifteenthOfSeptember2017OnTheLocalClock) {
    EXPECT_DOUBLE_EQ(ManagerAds::kLaunchLocalSeconds, 1505433600.0);  // 2017-09-15T00:00:00 as local seconds
    struct Gate {
        double local;
        bool bigAds;
    };
    for (Gate g : {Gate{ManagerAds::kLaunchLocalSeconds - 1, false}, Gate{ManagerAds::kLaunchLocalSeconds, false},
                   Gate{ManagerAds::kLaunchLocalSeconds + 1, true}}) {
        test::TestEngine other;
        other.engine.GetClock().ShiftWall(g.local - other.engine.GetClock().LocalSeconds());
        ManagerAds& ads = other.engine.CreateObject("ManagerAds").Add<ManagerAds>();
        EXPECT_EQ(ads.bigAds, g.bigAds) << "local " << static_cast<int64_t>(g.local);
    }
}

TEST_F(ManagerAdsTest, BeforeTheLaunchDateEveryRequestIsRefusedAndNothingIsStored) {
    ManagerAds& ads = Start(ManagerAds::kLaunchLocalSeconds - 86400);
    ASSERT_FALSE(ads.bigAds);
    for (double shift : {0.0, 61.0, 3600.0, 86400.0}) {  // even once the clock has passed the date
        e.GetClock().ShiftWall(shift);
        ads.ShowInterstitial("StaticInterstitial");
        ads.ShowInterstitial("Interstitial1");
    }
    EXPECT_EQ(sdk.Shown(), 0);
    EXPECT_EQ(Stamp(), 0);
}

// ---- banner events ---------------------------------------------------------------------------

TEST_F(ManagerAdsTest, BannerEventsReachTheCallbackOrTheLog) {
    struct Case {
        void (*raise)(AdsBannerListener&);
        const char* callback;  // "" : none
        const char* log;       // "" : none
    };
    const Case cases[] = {
        {[](AdsBannerListener& l) { l.OnBannerLoaded(150, false); }, "BannerLoaded", ""},
        {[](AdsBannerListener& l) { l.OnBannerLoaded(90, true); }, "BannerLoaded", ""},
        {[](AdsBannerListener& l) { l.OnBannerFailedToLoad(); }, "BannerFailedToLoad", ""},
        {[](AdsBannerListener& l) { l.OnBannerShown(); }, "", "banner opened"},
        {[](AdsBannerListener& l) { l.OnBannerClicked(); }, "", "banner clicked"},
        {[](AdsBannerListener& l) { l.OnBannerExpired(); }, "", ""},
    };
    ManagerAds& ads = Start();
    std::vector<std::string> heard;
    ads.callBackAds.Subscribe(this, [&heard](std::string s) { heard.push_back(std::move(s)); });
    for (const Case& c : cases) {
        heard.clear();
        e.GetLog().TakeLines();
        c.raise(ads);
        EXPECT_EQ(heard, c.callback[0] ? std::vector<std::string>{c.callback} : std::vector<std::string>{});
        EXPECT_EQ(e.GetLog().TakeLines(), c.log[0] ? std::vector<std::string>{c.log} : std::vector<std::string>{});
    }
    ads.callBackAds.Clear();
    ads.OnBannerFailedToLoad();  // nobody listening: nothing happens
}

// ---- through the real main scene and the desktop stand-in -----------------------------------

class ManagerAdsShellTest : public test::ShellTest {
protected:
    // How often the SDK was asked to show an ad (its record carries "shown"), since the last count.
    int SdkAsked() {
        int n = 0;
        for (auto& ev : Events("ads")) n += ev.contains("shown");
        return n;
    }
};

TEST_F(ManagerAdsShellTest, TheMainControllerAndTheDetectorsShareOneStamp) {
    Start();
    t.Seconds(1.5);
    ManagerAds* ads = ManagerAds::Instance();
    ASSERT_NE(ads, nullptr);
    Events("ads");
    ads->ShowInterstitial("StaticInterstitial");  // a detector switched off: the first, shows nothing
    e.GetClock().ShiftWall(61);
    ads->ShowInterstitial("StaticInterstitial");  // a detector again: shown
    EXPECT_EQ(SdkAsked(), 1);
    e.GetClock().ShiftWall(5);
    Main().CallBackSelectSkin("", false);  // the selector's Back shortly after: inside the cool-down
    EXPECT_EQ(SdkAsked(), 0);
    e.GetClock().ShiftWall(61);
    Main().CallBackSelectSkin("", false);
    EXPECT_EQ(SdkAsked(), 1);
    ads->ShowInterstitial("StaticInterstitial");  // and the detector right after the main controller
    EXPECT_EQ(SdkAsked(), 0);
}

}  // namespace
}  // namespace ecto
