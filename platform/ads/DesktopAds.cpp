#include "platform/ads/DesktopAds.h"

#include <algorithm>

#include "platform/ads/AdsBannerListener.h"
#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/EventRecorder.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "platform/core/Translations.h"

namespace ecto {

namespace {

constexpr Color kCream{0.96f, 0.91f, 0.78f, 1};
constexpr Color kMuted{0.62f, 0.78f, 0.74f, 1};
constexpr Color kInk{0.10f, 0.07f, 0.02f, 1};
constexpr Color kBackdrop{0.01f, 0.02f, 0.03f, 0.88f};
constexpr Color kTag{0.949f, 0.788f, 0.298f, 1};  // the ad mark's yellow

// A UI rectangle centred on `at` within its parent.
SceneObject& MakeRect(Engine& engine, SceneObject& parent, std::string name, Vec2 at, Vec2 size) {
    SceneObject& o = engine.CreateObject(std::move(name), &parent);
    o.transform.MakeRect({.anchoredPosition = at, .sizeDelta = size});
    return o;
}

Image& AddImage(Engine& engine, SceneObject& parent, std::string name, std::string sprite, Vec2 at, Vec2 size) {
    Image& img = MakeRect(engine, parent, std::move(name), at, size).Add<Image>(std::move(sprite));
    // The picture lets touches through to whatever lies behind it; for the card that is the
    // backdrop, which swallows them.
    img.catchesTouches = false;
    return img;
}

Text& AddText(Engine& engine, SceneObject& parent, std::string name, std::string text, Vec2 at, Vec2 size,
              float fontSize, Color color, TextAlign align = TextAlign::Center, bool bold = false) {
    Text& t = MakeRect(engine, parent, std::move(name), at, size).Add<Text>(std::move(text), fontSize);
    t.color = color;
    t.align = align;
    t.bold = bold;
    return t;
}

// The yellow tag that marks an ad, with its word (in the user's language) on it: as wide as
// the word needs ("AD" and "ANZEIGE" alike), its left and top edges at `topLeft`. Bold capitals
// run about 0.75 em a letter; the label's fit takes up what the estimate misses.
void AddAdTag(Engine& engine, SceneObject& parent, const std::string& word, Vec2 topLeft, Vec2 minSize,
              float fontSize) {
    size_t letters = 0;
    for (char c : word) letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const float width = std::max(minSize.x, static_cast<float>(letters) * fontSize * 0.75f + fontSize * 0.6f);
    const Vec2 centre{topLeft.x + width / 2, topLeft.y - minSize.y / 2};
    Image& tag = MakeRect(engine, parent, "Image_AdTag", centre, {width, minSize.y}).Add<Image>();
    tag.color = kTag;
    tag.catchesTouches = false;
    AddText(engine, parent, "Text_AdMark", word, {centre.x, centre.y + 1}, {width - 4, minSize.y + 2}, fontSize, kInk,
            TextAlign::Center, true);
}

}  // namespace

// Both routines use this object's members after their waits, so they must be stopped before the
// members go. The canvas may never have been built, hence the check.
DesktopAds::~DesktopAds() {
    // The routines belong to the canvas, which outlives this object until the frame ends.
    _engine.StopRoutine(_routineBanner);
    _engine.StopRoutine(_routineClose);
    if (Canvas* canvas = _canvas.Get()) _engine.Destroy(canvas->Object());
}

// ---- calls -----------------------------------------------------------------------------------

void DesktopAds::DisableLocationPermissionCheck() {
    _engine.Recorder().Record(JsonLine().Str("type", "ads").Str("call", "DisableLocationPermissionCheck").Done());
}

void DesktopAds::Initialize(const std::string& appKey, unsigned adTypes) {
    // The key names an account: only whether one was given reaches the record.
    _engine.Recorder().Record(JsonLine()
                                  .Str("type", "ads")
                                  .Str("call", "Initialize")
                                  .Num("appKeyLength", static_cast<double>(appKey.size()))
                                  .Bool("interstitial", (adTypes & kAdInterstitial) != 0)
                                  .Bool("banner", (adTypes & kAdBanner) != 0)
                                  .Done());
    if (appKey.empty()) {
        _engine.GetLog().Warn("Advertising: no application key is set, so no ads are shown");
        return;
    }
    _initialized = true;
    _adTypes |= adTypes;
}

void DesktopAds::SetBannerListener(AdsBannerListener* listener) {
    _engine.Recorder().Record(
        JsonLine().Str("type", "ads").Str("call", "SetBannerListener").Bool("listener", listener != nullptr).Done());
    _listener = listener;
    // A listener that has a slot is remembered by its id as well, so its end can be noticed later.
    // Any other listener, or nullptr, gets the default id and is not tracked.
    const auto* life = dynamic_cast<const Slotted*>(listener);
    _listenerLife = life ? life->SlotId() : SlotTable::Id{};
}

void DesktopAds::ShowBottomBanner() {
    _engine.Recorder().Record(JsonLine().Str("type", "ads").Str("call", "ShowBanner").Str("position", "bottom").Done());
    if (_bannerRequested && _initialized) return;  // one banner for the whole run
    // A failing request is not remembered, so a call made after a proper Initialize tries again.
    // Stopping the old routine below keeps a failure still waiting from being reported beside the
    // new result.
    const bool fails = !_initialized || (_adTypes & kAdBanner) == 0;
    _bannerRequested = !fails;
    _engine.StopRoutine(_routineBanner);
    _routineBanner = _engine.StartRoutine(*CanvasObject().Get<Canvas>(), LoadBanner(fails));
}

bool DesktopAds::ShowInterstitial(const std::string& placement) {
    const bool shown = _initialized && (_adTypes & kAdInterstitial) != 0 && !IsInterstitialShowing();
    _engine.Recorder().Record(JsonLine()
                                  .Str("type", "ads")
                                  .Str("call", "ShowInterstitial")
                                  .Str("placement", placement)
                                  .Bool("shown", shown)
                                  .Done());
    if (!shown) return false;
    CanvasObject();
    _engine.Ui().ClearFocus();
    _interstitial->SetActive(true);
    _close->SetActive(false);
    _engine.StopRoutine(_routineClose);
    _routineClose = _engine.StartRoutine(*_canvas.Get(), RevealClose());
    return true;
}

void DesktopAds::CloseInterstitial() {
    // Keeps the record to one InterstitialClosed per showing, however often this is called.
    if (!IsInterstitialShowing()) return;
    _engine.StopRoutine(_routineClose);
    _interstitial->SetActive(false);
    Event("InterstitialClosed");
}

bool DesktopAds::OnBackKey() {
    if (!IsInterstitialShowing()) return false;
    if (SceneObject* close = _close.Get(); close && close->ActiveSelf()) CloseInterstitial();
    return true;
}

bool DesktopAds::IsInterstitialShowing() const {
    SceneObject* o = _interstitial.Get();
    return o && o->ActiveSelf();
}

bool DesktopAds::IsBannerShowing() const {
    SceneObject* o = _banner.Get();
    return o && o->ActiveSelf();
}

// ---- events ----------------------------------------------------------------------------------

AdsBannerListener* DesktopAds::Listener() const {
    // Index 0 means the listener is not tracked and the pointer is returned as stored, so its
    // owner must clear it before destroying it. A tracked listener is looked up by id first, and
    // the pointer is dropped if the id no longer resolves.
    if (_listenerLife.index != 0 && !SlotTable::Resolve(_listenerLife)) return nullptr;
    return _listener;
}

void DesktopAds::Event(const char* name) {
    _engine.Recorder().Record(JsonLine().Str("type", "ads").Str("event", name).Done());
}

Routine DesktopAds::LoadBanner(bool fails) {
    // The wait comes before either outcome, so the listener hears nothing from inside
    // ShowBottomBanner. The outcome was fixed at the request: an Initialize during the wait does
    // not turn a failure into a success.
    co_await WaitSeconds{kBannerLoadSeconds};
    if (fails) {
        Event("BannerFailedToLoad");
        if (AdsBannerListener* l = Listener()) l->OnBannerFailedToLoad();
        co_return;
    }
    _banner->SetActive(true);
    _engine.Recorder().Record(JsonLine()
                                  .Str("type", "ads")
                                  .Str("event", "BannerLoaded")
                                  .Num("height", kBannerHeight)
                                  .Bool("precache", false)
                                  .Done());
    if (AdsBannerListener* l = Listener()) l->OnBannerLoaded(kBannerHeight, false);
    Event("BannerShown");
    // Looked up again because OnBannerLoaded may have replaced or destroyed the listener.
    if (AdsBannerListener* l = Listener()) l->OnBannerShown();
}

Routine DesktopAds::RevealClose() {
    co_await WaitSeconds{kCloseDelaySeconds};
    // Resolved only after the wait, since the button may be gone by then.
    if (SceneObject* close = _close.Get()) close->SetActive(true);
}

// ---- drawing ---------------------------------------------------------------------------------

SceneObject& DesktopAds::CanvasObject() {
    if (Canvas* canvas = _canvas.Get()) return canvas->Object();
    // Over every scene's canvases and kept across scene swaps, as a phone SDK's views sit above
    // the app's whole window. No render camera: it overlays the screen.
    SceneObject& root = _engine.CreateObject("Canvas_Ads");
    root.KeepAcrossScenes();
    root.transform.MakeRect({});
    root.transform.SetRootSize({Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    Canvas& canvas = root.Add<Canvas>();
    canvas.sortOrder = kSortOrder;
    canvas.fitsSafeArea = true;
    _canvas = &canvas;
    BuildBanner(root);
    BuildInterstitial(root);
    return root;
}

void DesktopAds::BuildBanner(SceneObject& canvas) {
    // A strip the layout's width, docked to the bottom of the safe area (the canvas fits it).
    SceneObject& banner = _engine.CreateObject("AdsBanner", &canvas);
    banner.transform.MakeRect({.anchorMin = {0.5f, 0},
                               .anchorMax = {0.5f, 0},
                               .pivot = {0.5f, 0},
                               .sizeDelta = {Canvas::kReferenceWidth, static_cast<float>(kBannerHeight)}});
    banner.SetActive(false);
    Image& back = banner.Add<Image>("ads/banner");
    back.catchesTouches = true;
    Button& button = banner.Add<Button>();
    button.targetGraphic = &back;
    button.Bind(kBannerHandler, [this] {
        Event("BannerClicked");
        if (AdsBannerListener* l = Listener()) l->OnBannerClicked();
        if (_destination) _destination();
    });
    AddText(_engine, banner, "Text_Title", Tr(_engine, "Ectometer — try every detector"), {-24, 22}, {688, 56}, 38,
            kCream, TextAlign::Left, true);
    AddText(_engine, banner, "Text_Subtitle", Tr(_engine, "Four ghost detectors in one app"), {-24, -30}, {688, 44}, 30,
            kMuted, TextAlign::Left);
    // The pill's words keep clear of its round ends (a longer word shrinks).
    AddText(_engine, banner, "Text_Action", Tr(_engine, "OPEN"), {425, 0}, {146, 70}, 36, kInk, TextAlign::Center,
            true);
    // TRANSLATORS: the small mark that says the banner is an advertisement (as "AD"), in capitals.
    AddAdTag(_engine, banner, Tr(_engine, "AD"), {-532, 67}, {40, 28}, 20);
    _banner = &banner;
}

void DesktopAds::BuildInterstitial(SceneObject& canvas) {
    SceneObject& root = _engine.CreateObject("AdsInterstitial", &canvas);
    root.transform.MakeRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    root.SetActive(false);
    // Takes every touch, banner included, until the ad is closed.
    SceneObject& back = _engine.CreateObject("Image_Backdrop", &root);
    back.transform.MakeRect({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    Image& backdrop = back.Add<Image>();
    backdrop.color = kBackdrop;
    backdrop.catchesTouches = true;
    backdrop.coversScreen = true;

    Image& card = AddImage(_engine, root, "Image_Card", "ads/interstitial", {0, 0}, {900, 1300});
    SceneObject& c = card.Object();
    // The card's pill (drawn in its art) is the ad's action: a touch on it takes the user where
    // the ad leads. The rest of the card only holds touches, so a tap meant for the close button
    // before it shows goes nowhere.
    SceneObject& pill = MakeRect(_engine, c, "Button_AdAction", {0, -480}, {460, 90});
    Image& pillHit = pill.Add<Image>();
    pillHit.color = {1, 1, 1, 0};
    pillHit.catchesTouches = true;
    pill.Add<Button>().Bind(kActionHandler, [this] {
        CloseInterstitial();
        Event("InterstitialClicked");
        if (_destination) _destination();
    });
    AddText(_engine, c, "Text_Title", "Ectometer", {0, -140}, {800, 110}, 96, kCream, TextAlign::Center, true);
    AddText(_engine, c, "Text_Message",
            Tr(_engine,
               "Four ghost detectors in one app: an EMF meter, a Soviet panel, a wing scanner "
               "and a valve radio."),
            {0, -300}, {760, 170}, 42, kMuted);
    AddText(_engine, c, "Text_Action", Tr(_engine, "TRY THEM ALL"), {0, -480}, {410, 90}, 46, kInk, TextAlign::Center,
            true);
    AddAdTag(_engine, c, Tr(_engine, "AD"), {-428, 636}, {60, 36}, 26);

    SceneObject& close = MakeRect(_engine, root, "Button_CloseAd", {385, 585}, {110, 110});
    Image& face = close.Add<Image>("ads/close");
    face.catchesTouches = true;
    Button& button = close.Add<Button>();
    button.targetGraphic = &face;
    button.Bind(kCloseHandler, [this] { CloseInterstitial(); });
    close.SetActive(false);
    _interstitial = &root;
    _close = &close;
}

}  // namespace ecto
