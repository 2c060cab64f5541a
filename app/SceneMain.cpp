#include "app/SceneMain.h"

#include <cassert>

#include "app/ManagerApp.h"
#include "app/ProductEnum.h"
#include "app/SkinTable.h"
#include "app/base/Common.h"
#include "detectors/core/DeviceBase.h"
#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/bridge/CommonHelperStandIn.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/config/AddressText.h"
#include "platform/config/Config.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/core/Translations.h"
#include "platform/os/UrlOpener.h"
#include "platform/prefs/PrefStore.h"
#include "services/ManagerAds.h"
#include "services/ManagerPlugin.h"
#include "services/ManagerServer.h"
#include "services/ManagerSocial.h"
#include "ui/PopUpLoader.h"

namespace ecto {

namespace {
constexpr size_t kTweenCapacity = 300, kSequenceCapacity = 100;
}

SceneMain* SceneMain::Instance() { return Singleton<SceneMain>::Get(); }

void SceneMain::OnCreate() {
    if (!Singleton<SceneMain>::Register(*this)) return;
    Engine& engine = GetEngine();
    engine.Tweens().Reserve(kTweenCapacity, kSequenceCapacity);
    engine.NumberTweens().Reserve(kTweenCapacity, kSequenceCapacity);
    DataParamsMainDevice::Of(engine).Init(engine.Prefs(), &engine.GetLog());
    engine.onPause.Subscribe(
        *this, [this](bool paused) { OnAppPause(paused); }, "OnAppPause");
    if (!openUrl) openUrl = [this](const std::string& url) { return OpenUrl(url, GetEngine().GetLog()); };
    if (auto* helper = JavaBridge::Of(engine).StandIn<CommonHelperStandIn>())
        helper->SetCardContent([this](const SceneObject& o) { return OnShareCard(o); },
                               [&engine] {
                                   const ManagerApp* app = ManagerApp::Instance();
                                   const SkinDef* skin = app ? FindSkin(app->currentSelectedSkin) : nullptr;
                                   return skin ? Tr(engine, skin->title) : std::string();
                               });
}

// The detector as the user saw it, on its own: its scene's objects without the app's own
// buttons on it (rate, shop, share: the ones that raise the app's requests) and the shop
// button's badge. The overlays, pop-ups, the selector and the banner are other scenes.
bool SceneMain::OnShareCard(const SceneObject& o) const {
    if (!currentSkinScene.Valid() || o.Scene() != currentSkinScene.id) return false;
    for (const SceneObject* p = &o; p; p = p->Parent()) {
        if (p->Name() == kShareCardLeavesOut) return false;
        const Button* button = p->Get<Button>();
        if (!button) continue;
        for (const auto& binding : button->onClick.Bindings())
            for (std::string_view request : kShareCardButtons)
                if (binding.name.find(request) != std::string::npos) return false;
    }
    return true;
}

void SceneMain::OnFirstFrame() {
    if (ManagerServer* server = ManagerServer::Instance()) server->InitContent();
    ManagerApp* app = ManagerApp::Instance();
    assert(app && "the main scene needs a ManagerApp: it holds the current skin");
    std::string skin = app->currentSelectedSkin;
    if (!GetEngine().Scenes().IsRegistered(ProductEnum::SceneName(skin))) {
        // A stored skin this build cannot show (hand-edited or from a newer build): show the
        // default one rather than nothing.
        std::string fallback = DefaultSkin(*app);
        GetEngine().GetLog().Warn("Stored skin \"" + skin + "\" has no scene in this build; showing \"" + fallback +
                                  "\" instead");
        app->SetCurrentSkin(fallback);
        skin = fallback;
    }
    StartLoadSkin(std::move(skin));
}

void SceneMain::OnFrame() {
    // Asked every frame rather than at each switch: a detector goes off through its button, a
    // pause, the selector or a skin swap, and the engine acts only on a change.
    const auto* device = dynamic_cast<const DeviceBase*>(sceneSkin.Get());
    GetEngine().KeepScreenAwake(device && device->IsPowered());
}

// The name is passed by value so that it lives in the coroutine's frame; a reference could dangle
// once LoadSkin suspends.
void SceneMain::StartLoadSkin(std::string skinName) { GetEngine().StartRoutine(*this, LoadSkin(std::move(skinName))); }

bool SceneMain::SceneExists(const std::string& sceneName, const std::string& what) const {
    if (GetEngine().Scenes().IsRegistered(sceneName)) return true;
    GetEngine().GetLog().Warn(what + " is not shown: its scene \"" + sceneName + "\" is not built yet");
    return false;
}

namespace {
// Depth-first search, parent before children, returning the first match. An object queued for
// destruction is skipped together with everything below it.
SceneObject* FindBelow(const std::vector<SceneObject*>& objects, const std::string& name) {
    for (SceneObject* o : objects) {
        if (o->DestroyQueued()) continue;
        if (o->Name() == name) return o;
        if (SceneObject* found = FindBelow(o->Children(), name)) return found;
    }
    return nullptr;
}
}  // namespace

SceneObject* SceneMain::FindInScene(SceneHandle scene, const std::string& name) const {
    const SceneManager::Record* record = GetEngine().Scenes().Find(scene.id);
    return record ? FindBelow(record->roots, name) : nullptr;
}

// Hiding records only the roots that were active, so showing again leaves alone those the scene
// itself had switched off. A second hide in a row finds no active root and adds nothing.
void SceneMain::ShowDetector(bool on) {
    if (on) {
        for (const Ref<SceneObject>& root : _putAway)
            if (SceneObject* o = root.Get()) o->SetActive(true);
        _putAway.clear();
        return;
    }
    const SceneManager::Record* record = GetEngine().Scenes().Find(currentSkinScene.id);
    // Both are checked because sceneSkin is empty while a skin loads, though currentSkinScene
    // still holds the previous handle.
    if (!record || !sceneSkin) return;
    for (SceneObject* root : record->roots)
        if (root->ActiveSelf() && !root->DestroyQueued()) {
            root->SetActive(false);
            _putAway.emplace_back(root);
        }
}

bool SceneMain::HasAuraDetector() const { return GetEngine().Prefs().GetInt(kKeyHasAuraDetector, 0) == 1; }

void SceneMain::HideLoader() {
    if (PopUpLoader* loader = PopUpLoader::Instance()) loader->Hide(false);
}

// ---- detector scenes -------------------------------------------------------------------------

// While a skin's files are still on their way (a browser fetches them when the skin is first
// needed): the loading pop-up, shown even at the start, with how far they are.
Routine SceneMain::ShowFilesArriving(std::shared_ptr<SceneLoadOp> op, uint32_t load) {
    bool shown = false;
    while (!op->IsDone() && load == _skinLoads) {
        if (op->progress >= 0) {
            PopUpLoader::Message(TrNoop("Loading"), true);
            PopUpLoader::Progress(op->progress);
            shown = true;
        }
        co_await WaitEndOfFrame{};
    }
    if (shown) PopUpLoader::Progress(-1);
}

// The new skin's scene is loaded and checked before anything of the old one goes: a scene
// without its controller is unloaded again and the detector on screen stays (or, with none on
// screen yet, the default skin is shown). Only a skin that shows becomes the stored choice.
Routine SceneMain::LoadSkin(std::string skinName) {
    Engine& engine = GetEngine();
    const std::string sceneName = ProductEnum::SceneName(skinName);
    if (!SceneExists(sceneName, "Skin \"" + skinName + "\"")) {
        HideLoader();
        ShowDetector(true);
        co_return;
    }
    const uint32_t load = ++_skinLoads;
    // From the choice on, the old detector's requests no longer reach here (it gets them back
    // if the new skin cannot be shown).
    if (SceneBase* old = sceneSkin.Get()) old->callBackSkin.Unsubscribe(static_cast<const Slotted*>(this));
    auto op = engine.Scenes().LoadAdditive(sceneName);
    if (engine.Scenes().HasContentGate()) engine.StartRoutine(*this, ShowFilesArriving(op, load));
    co_await WaitFor{op};
    if (load != _skinLoads) {
        // Another skin was chosen while this one loaded: that load replaces this one.
        engine.Scenes().Unload(op->scene);
        co_return;
    }
    SceneObject* controllerObject = FindInScene(op->scene, sceneName);
    SceneBase* controller = controllerObject ? controllerObject->Get<SceneBase>() : nullptr;
    if (!controller) {
        engine.GetLog().Warn("Skin \"" + skinName + "\" is not shown: its scene has no object \"" + sceneName +
                             "\" with a scene controller");
        engine.Scenes().Unload(op->scene);
        ShowSkinInstead(skinName);
        co_return;
    }
    if (SceneBase* old = sceneSkin.Get()) {
        old->DeleteScene();
        sceneSkin.Reset();
        _putAway.clear();                          // went with its scene
        engine.Scenes().Unload(currentSkinScene);  // not waited for
    }
    Camera* camera = mainCamera.Get();
    assert(camera && "SceneMain.mainCamera must be the main scene's camera: every detector renders through it");
    sceneSkin = controller;
    controller->SetNewCamera(*camera);
    currentSkinScene = op->scene;
    Listen(*controller);
    engine.Ui().ClearFocus();  // a new detector: the ring starts again from its first button
    _skinShownAt = engine.GetClock().Time();
    ManagerApp* app = ManagerApp::Instance();
    assert(app && "the main scene needs a ManagerApp: it holds the current skin");
    if (app->currentSelectedSkin != skinName) app->SetCurrentSkin(skinName);
    if (SceneShopBase* shop = sceneShop.Get()) shop->SyncRow();
    HideLoader();
}

// A skin that could not be shown: the detector on screen comes back; with none (the stored skin
// at start), the default skin is loaded instead.
void SceneMain::ShowSkinInstead(const std::string& failed) {
    HideLoader();
    if (SceneBase* shown = sceneSkin.Get()) {
        Listen(*shown);
        ShowDetector(true);
        return;
    }
    ManagerApp* app = ManagerApp::Instance();
    assert(app && "the main scene needs a ManagerApp: it holds the current skin");
    const std::string fallback = DefaultSkin(*app);
    if (fallback == failed) return;  // nothing left to show
    GetEngine().GetLog().Write("Showing \"" + fallback + "\" instead of \"" + failed + "\"");
    StartLoadSkin(fallback);
}

void SceneMain::Listen(SceneBase& detector) {
    detector.callBackSkin.Unsubscribe(static_cast<const Slotted*>(this));  // never twice
    detector.callBackSkin.Subscribe(
        *this, [this](std::string action) { CallBackSkin(action); }, "CallBackSkin");
}

std::string SceneMain::DefaultSkin(const ManagerApp& app) {
    return ProductEnum::SkinID(ProductEnum::GetProduct(app.arrayProducts.front())->ProductID());
}

void SceneMain::CallBackSkin(const std::string& action) {
    if (action == "GoToShop") {
        // The second tap of a double tap on a row's choose button lands on the new detector's
        // selector button, in the same place: it opens nothing.
        if (GetEngine().GetClock().Time() - _skinShownAt < kSelectorDelaySeconds) return;
        OpenShop();
    } else if (action == "Rate") {
        if (!HasAuraDetector())
            if (PopUpBase* suggest = PopUp_Suggest.Get()) suggest->Activate(false);
    } else if (action == "Share") {
        if (ManagerSocial* social = ManagerSocial::Instance()) social->ShareFacebook();
    }
}

// ---- skin selector ---------------------------------------------------------------------------

void SceneMain::OpenShopFromAd() {
    if (SceneShopBase* shop = sceneShop.Get(); shop && shop->IsShown()) return;
    if (auto* detector = dynamic_cast<DeviceBase*>(sceneSkin.Get())) detector->TurnOff();
    OpenShop();
}

void SceneMain::OpenShop() {
    if (SceneShopBase* shop = sceneShop.Get()) {
        shop->Activate();
        ShowDetector(false);
        return;
    }
    if (GetEngine().Routines().IsRunning(_loadShop)) return;  // already on its way
    PopUpLoader::Message(TrNoop("Loading"), true);
    _loadShop = GetEngine().StartRoutine(*this, LoadShop());
}

Routine SceneMain::LoadShop() {
    Engine& engine = GetEngine();
    auto op = engine.Scenes().LoadAdditive(kShopScene);
    co_await WaitFor{op};
    SceneObject* o = FindInScene(op->scene, kShopObject);
    SceneShopBase* shop = o ? o->Get<SceneShopBase>() : nullptr;
    if (!shop) {
        engine.GetLog().Warn(std::string("The skin selector is not shown: its scene has no object \"") + kShopObject +
                             "\" with a selector");
        engine.Scenes().Unload(op->scene);
        HideLoader();
        co_return;
    }
    Camera* camera = mainCamera.Get();
    assert(camera && "SceneMain.mainCamera must be the main scene's camera: the selector renders through it");
    sceneShop = shop;
    shop->callBackSelectSkin.Subscribe(
        *this, [this](std::string skinID, bool isTemp) { CallBackSelectSkin(skinID, isTemp); }, "CallBackSelectSkin");
    shop->SetNewCamera(*camera);
    shop->Activate();
    ShowDetector(false);
    HideLoader();
}

void SceneMain::CallBackSelectSkin(const std::string& skinID, bool /*isTemp*/) {
    _shotInterstitialCount = _shotInterstitialCount + 1 > kInterstitialCycle ? 1 : _shotInterstitialCount + 1;
    if (ManagerAds* ads = ManagerAds::Instance())
        ads->ShowInterstitial("Interstitial" + std::to_string(_shotInterstitialCount));
    if (skinID.empty()) {  // Back: nothing chosen
        ShowDetector(true);
        return;
    }
    if (!SceneExists(ProductEnum::SceneName(skinID), "Skin \"" + skinID + "\"")) {
        HideLoader();  // the selector showed it as it closed; the detector on screen stays
        ShowDetector(true);
        return;
    }
    PopUpLoader::Message(TrNoop("Loading"), true);
    StartLoadSkin(skinID);  // stores the choice once the skin shows
}

// ---- rate suggestion -------------------------------------------------------------------------

void SceneMain::OpenOtherApps() {
    Engine& engine = GetEngine();
    if (auto* detector = dynamic_cast<DeviceBase*>(sceneSkin.Get())) detector->TurnOff();
    // The web view gets the address without the user name and password it may carry: the page
    // and the bridge's record would show them.
    const std::string base = AddressText::WithoutUserInfo(engine.GetConfig().GetString("server_base_address"));
    const ManagerServer* server = ManagerServer::Instance();
    if (base.empty() || !server) {
        // Without the maker's address there is no page to show; the button still goes away.
        engine.GetLog().Warn("The other apps page is not opened: no server_base_address is set");
        return;
    }
    if (!ManagerServer::IsSafeSettingsID(server->settingsID)) {
        engine.GetLog().Warn("The other apps page is not opened: the settings id is not a plain name");
        return;
    }
    ManagerPlugin::CreateWebView(kOtherAppsTitle, base + kAppStorePath + server->settingsID);
}

void SceneMain::Trigget_ButtonClick_Rate() {
    if (PopUpBase* suggest = PopUp_Suggest.Get()) suggest->Hide(false);
    Engine& engine = GetEngine();
    ManagerServer* server = ManagerServer::Instance();
    if (!server || server->androidAppID.empty()) {
        engine.GetLog().Warn("The store page is not opened: the scene sets no store id (ManagerServer.androidAppID)");
        return;
    }
    // The phone's store app takes "market://details?id=" + id; a desktop has none, so it gets
    // the store's web page for the same id.
    const std::string url = UrlOpener::StorePage(server->androidAppID);
    const bool opened = openUrl(url);
    engine.Recorder().Record(JsonLine().Str("type", "url").Str("url", url).Bool("opened", opened).Done());
    // Only a page that opened can be visited: otherwise a later absence from the window (any
    // pause) would count as a stay on the store page.
    if (!opened) {
        engine.GetLog().Warn("The store page did not open; the visit is not counted");
        return;
    }
    if (!HasAuraDetector()) _timeStamp = Common::TimeCurrent(engine.GetClock());
}

void SceneMain::OnAppPause(bool pauseStatus) {
    // Goes on only when the app resumes with a visit pending; other pauses change nothing.
    if (pauseStatus || _timeStamp <= 0) return;
    // The limit is exclusive: leaving at 1000 and returning at 1009 gives 9 and does not count,
    // while 1010 gives 10 and does.
    if (Common::SecondsElapsed(GetEngine().GetClock(), _timeStamp) > kStoreVisitSeconds)
        GetEngine().Prefs().SetInt(kKeyHasAuraDetector, 1);
    // Cleared whatever the outcome, so a short visit cannot be completed by a later, unrelated
    // pause.
    _timeStamp = 0;
}

}  // namespace ecto
