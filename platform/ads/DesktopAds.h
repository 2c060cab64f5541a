#pragma once
// The desktop stand-in of the advertising SDK. No ad network is reached: it shows house ads
// for Ectometer itself, drawn with ordinary UI objects on one canvas above every app overlay,
// so they look the same in the window and in headless screenshots.
//
// Implemented:
//   - the bottom banner: a 150-unit strip the layout's width on the bottom of the safe area (the
//     ads' canvas fits it), shown kBannerLoadSeconds after
//     it was asked for; the listener then hears loaded (height 150, not precache) and shown, and
//     a touch on the strip reports clicked. Asked for before Initialize (or without the banner
//     type) it reports failed to load instead.
//   - interstitials: a full-screen card over a touch-catching backdrop; its close button
//     appears after kCloseDelaySeconds, and closing (the button, or the back key from then on)
//     hides it. Refused (false) before Initialize, without the interstitial type, or while one
//     is already up.
//   - the house ads lead to the app's own skins: a touch on the banner (its OPEN) or on the
//     interstitial's action ("TRY THEM ALL") reports clicked and calls the ad destination, the
//     interstitial closing first
//   - every call and every event recorded as {"type":"ads", "call" or "event": ...}; the app
//     key is recorded by its length only, never its value.
// Missing:
//   - expiry: a house ad never expires, so the listener never hears expired
//   - location checks, caching, frequency capping and real ad content: nothing to stand in for
#include <string>

#include "platform/ads/AdsSdk.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace ecto {

class Canvas;
class Engine;
class SceneObject;

class DesktopAds : public AdsSdk {
public:
    static constexpr int kSortOrder = 200;     // above the app's overlays (100-130)
    static constexpr int kBannerHeight = 150;  // reference units
    static constexpr float kBannerLoadSeconds = 0.25f;
    static constexpr float kCloseDelaySeconds = 1.0f;
    // The names tools and tests press.
    static constexpr const char* kBannerHandler = "Trigger_Click_AdsBanner";
    static constexpr const char* kCloseHandler = "Trigger_Click_CloseInterstitial";
    static constexpr const char* kActionHandler = "Trigger_Click_AdsAction";

    explicit DesktopAds(Engine& engine) : _engine(engine) {}
    ~DesktopAds() override;
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    void DisableLocationPermissionCheck() override;
    void Initialize(const std::string& appKey, unsigned adTypes) override;
    void SetBannerListener(AdsBannerListener* listener) override;
    void ShowBottomBanner() override;
    bool ShowInterstitial(const std::string& placement) override;
    void SetAdDestination(std::function<void()> open) override { _destination = std::move(open); }
    bool OnBackKey() override;
    bool CoversScreen() const override { return IsInterstitialShowing(); }

    bool IsInterstitialShowing() const;
    bool IsBannerShowing() const;
    // Closes the interstitial, as its close button does.
    void CloseInterstitial();

private:
    SceneObject& CanvasObject();
    void BuildBanner(SceneObject& canvas);
    void BuildInterstitial(SceneObject& canvas);
    AdsBannerListener* Listener() const;
    void Event(const char* name);
    Routine LoadBanner(bool fails);
    Routine RevealClose();

    Engine& _engine;
    bool _initialized = false;
    unsigned _adTypes = 0;
    bool _bannerRequested = false;
    AdsBannerListener* _listener = nullptr;
    SlotTable::Id _listenerLife{};  // set when the listener is a component or object
    std::function<void()> _destination;
    Ref<Canvas> _canvas;
    Ref<SceneObject> _banner, _interstitial, _close;
    RoutineHandle _routineBanner, _routineClose;
};

}  // namespace ecto
