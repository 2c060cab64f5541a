#pragma once
// What the advertising SDK tells its banner listener. The SDK calls these on the main thread,
// on a frame after the call that caused them (a banner "loads" after it was asked for).
namespace ecto {

class AdsBannerListener {
public:
    virtual ~AdsBannerListener() = default;

    // A banner is ready; height in reference units, precache when it is a cached filler ad.
    virtual void OnBannerLoaded(int height, bool isPrecache) = 0;
    virtual void OnBannerFailedToLoad() = 0;
    virtual void OnBannerShown() = 0;
    virtual void OnBannerClicked() = 0;
    virtual void OnBannerExpired() = 0;
};

}  // namespace ecto
