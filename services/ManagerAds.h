#pragma once
// The advertising manager: starts the advertising SDK a second after the app starts, keeps a
// banner at the bottom of the screen, and rations full-screen interstitials: none before the
// launch date, none on the first occasion of each run, and none within the cool-down
// "TimeForInterstitial" (seconds, 60 unless the remote settings set it) of the last granted
// request. Callers never learn whether an ad was shown.
//
// Every request is recorded as {"type":"ads","call":"ShowInterstitial","placement":...}, granted
// or not, so tests and scripts see what the app asked for; what the SDK was asked to show it
// records itself (with "shown").
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdsBannerListener.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Action.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ecto {

class ManagerAds : public Component, public AdsBannerListener {
public:
    static constexpr const char* kKeyTimeStamp = "TimeStampForInterstitial";
    static constexpr const char* kKeyGap = "TimeForInterstitial";
    static constexpr int32_t kDefaultGap = 60;
    // 15 September 2017, 00:00:00 on the device's clock, in local seconds since 1970.
    static const double kLaunchLocalSeconds;

    bool testMode = false;            // set in the scene; the SDK is never put in test mode
    bool bannerAds = false;           // whether the bottom banner is shown; true from the first frame
    bool bigAds = false;              // whether interstitials may be shown at all: past the launch date
    Action<std::string> callBackAds;  // "BannerLoaded", "BannerFailedToLoad"
    // Where the house ads lead (set in the scene: the skin selector); handed to the SDK.
    std::function<void()> openAdDestination;

    static ManagerAds* Instance();

    // A request for an interstitial with a placement name; refusals are silent.
    void ShowInterstitial(const std::string& interstitialType);
    // Asks the SDK for the bottom banner, when banners are on.
    void RequestBanner();
    void ShowBanner() {}
    // The back key, offered to an ad on screen first; true when it took it.
    bool OnBackKey() { return _sdk && _sdk->OnBackKey(); }
    bool AdCoversScreen() const { return _sdk && _sdk->CoversScreen(); }

    // The SDK: the desktop stand-in unless another was set before it was first needed.
    AdsSdk& Sdk();
    void UseSdk(std::unique_ptr<AdsSdk> sdk) { _sdk = std::move(sdk); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

    void OnBannerLoaded(int height, bool isPrecache) override;
    void OnBannerFailedToLoad() override;
    void OnBannerShown() override;
    void OnBannerClicked() override;
    void OnBannerExpired() override {}

private:
    Routine InitRoutine();

    bool _isFirst = true;
    std::unique_ptr<AdsSdk> _sdk;
    RoutineHandle _routineInit;
};

}  // namespace ecto
