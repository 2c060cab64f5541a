#pragma once
// The seam to the advertising SDK: the five calls the app makes. The SDK loads, caches and
// draws the ads itself; the app only asks. A phone backend wraps the vendor's SDK behind this;
// the desktop has DesktopAds, a stand-in that draws house ads.
#include <functional>
#include <string>

namespace ecto {

class AdsBannerListener;

// Ad types passed to Initialize, combined with |.
enum AdType : unsigned {
    kAdInterstitial = 1u << 0,
    kAdBanner = 1u << 1,
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    // Stops the SDK from asking for the location permission on its own.
    virtual void DisableLocationPermissionCheck() = 0;
    // Starts the SDK for the account behind appKey, for the given AdType bits.
    virtual void Initialize(const std::string& appKey, unsigned adTypes) = 0;
    // The one banner listener (nullptr: none). A listener that is a component or scene object
    // is held weakly: once destroyed it hears nothing.
    virtual void SetBannerListener(AdsBannerListener* listener) = 0;
    // Shows a banner along the bottom edge of the screen, for the rest of the run.
    virtual void ShowBottomBanner() = 0;
    // Shows a full-screen ad for the named placement; false when none could be shown.
    virtual bool ShowInterstitial(const std::string& placement) = 0;

    // Where an ad leads when the user takes it up. A vendor's SDK opens the advertiser's page
    // itself and ignores this; the desktop's house ads advertise the app's own skins and call it.
    virtual void SetAdDestination(std::function<void()>) {}
    // The back key (Escape): true when an ad on screen took it, closing the interstitial once
    // its close button may be used (before then the key is swallowed, as on a phone).
    virtual bool OnBackKey() { return false; }
    // Whether a full-screen ad covers the app now.
    virtual bool CoversScreen() const { return false; }
};

}  // namespace ecto
