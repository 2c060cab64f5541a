#include "services/ManagerAds.h"

#include <cmath>
#include <limits>

#include "platform/ads/DesktopAds.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/EventRecorder.h"
#include "platform/core/Singleton.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Whole seconds, truncated toward zero into 32 bits. A clock beyond what 32 bits hold (past
// January 2038, or a device clock set wildly) is pinned to the nearest end instead of
// overflowing.
int32_t WholeSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(seconds < lo ? lo : (seconds > hi ? hi : seconds)));
}

}  // namespace

// Local seconds count the local wall clock as if it were UTC, so the date converts directly,
// with no time zone in between.
const double ManagerAds::kLaunchLocalSeconds = static_cast<double>(DaysFromCivil(2017, 9, 15) * 86400);

ManagerAds* ManagerAds::Instance() { return Singleton<ManagerAds>::Get(); }

void ManagerAds::OnCreate() {
    if (!Singleton<ManagerAds>::Register(*this)) return;
    bigAds = GetEngine().GetClock().LocalSeconds() > kLaunchLocalSeconds;
}

void ManagerAds::OnFirstFrame() {
    bannerAds = true;
    // Every run starts without a cool-down.
    GetEngine().Prefs().SetInt(kKeyTimeStamp, 0);
    GetEngine().StopRoutine(_routineInit);
    _routineInit = GetEngine().StartRoutine(*this, InitRoutine());
}

void ManagerAds::OnDestroyed() {
    // The stand-in's banner and overlay go with the manager.
    _sdk.reset();
}

AdsSdk& ManagerAds::Sdk() {
    if (!_sdk) _sdk = std::make_unique<DesktopAds>(GetEngine());
    return *_sdk;
}

Routine ManagerAds::InitRoutine() {
    co_await WaitSeconds{1};
    AdsSdk& sdk = Sdk();
    sdk.SetAdDestination(openAdDestination);
    sdk.DisableLocationPermissionCheck();
    sdk.Initialize(GetEngine().GetConfig().GetString("ads_app_key"), kAdInterstitial | kAdBanner);
    sdk.SetBannerListener(this);
    RequestBanner();
}

void ManagerAds::RequestBanner() {
    if (bannerAds) Sdk().ShowBottomBanner();
}

void ManagerAds::ShowInterstitial(const std::string& interstitialType) {
    Engine& engine = GetEngine();
    engine.Recorder().Record(
        JsonLine().Str("type", "ads").Str("call", "ShowInterstitial").Str("placement", interstitialType).Done());
    if (!bigAds) return;
    const int32_t now = WholeSeconds(engine.GetClock().LocalSeconds());
    PrefStore& prefs = engine.Prefs();
    const int32_t stamp = prefs.GetInt(kKeyTimeStamp, 0);
    if (stamp != 0) {
        const int32_t gap = prefs.GetInt(kKeyGap, kDefaultGap);
        // In 64 bits: a stamp and a clock far apart must not wrap around into a grant.
        if (int64_t{now} - stamp <= gap) return;
    }
    // Stored before the SDK is asked: the cool-down starts even when it has no ad ready.
    prefs.SetInt(kKeyTimeStamp, now);
    if (!_isFirst) Sdk().ShowInterstitial(interstitialType);
    _isFirst = false;
}

void ManagerAds::OnBannerLoaded(int /*height*/, bool /*isPrecache*/) { callBackAds.Invoke("BannerLoaded"); }

void ManagerAds::OnBannerFailedToLoad() { callBackAds.Invoke("BannerFailedToLoad"); }

void ManagerAds::OnBannerShown() { GetEngine().GetLog().Write("banner opened"); }

void ManagerAds::OnBannerClicked() { GetEngine().GetLog().Write("banner clicked"); }

}  // namespace ecto
