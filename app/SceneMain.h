#pragma once
// The entry point of the app's own logic, in the main scene (never unloaded). It prepares the
// value tweens when created; on its first frame it starts the settings request and loads the
// current skin's detector scene; then it routes the detector's requests ("Rate", "Share",
// "GoToShop"), opens the skin selector, swaps detector scenes when the user picks another
// skin, and runs the suggestion to rate the app.
//
// While the skin selector covers the screen, the detector beneath it is put away (its scene's
// root objects inactive): neither drawn nor updated, it is switched off anyway. Back, or a
// choice that cannot be shown, brings it back as it was.
//
// Skins whose scene is not registered yet, or whose scene has no controller, are refused with
// one log line; the detector on screen keeps running, and the stored choice stays. The selector
// button of a detector that has just appeared is ignored for a moment (a double tap on a row).
// A loaded scene's controller is looked up inside that scene, so a copy of the same skin still
// unloading (two choices in one frame) is never the one taken.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneShopBase.h"
#include "app/base/SceneBase.h"
#include "platform/core/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "ui/PopUpBase.h"

namespace ecto {

class ManagerApp;

class SceneMain : public Component {
public:
    static constexpr const char* kKeyHasAuraDetector = "HasAuraDetector";
    static constexpr const char* kShopScene = "Scene_Shop";
    static constexpr const char* kShopObject = "SceneShop";
    // A store visit counts once the user stayed away longer than this.
    static constexpr int32_t kStoreVisitSeconds = 9;
    static constexpr int32_t kInterstitialCycle = 5;
    // "GoToShop" this soon after a skin appears is the second tap of a double tap on the
    // selector's choose button, which sits where every detector has its selector button.
    static constexpr double kSelectorDelaySeconds = 0.3;
    static constexpr const char* kOtherAppsTitle = "You May Like";
    static constexpr const char* kAppStorePath = "/games/appStore/";

    static SceneMain* Instance();

    SceneHandle currentSkinScene;
    Ref<SceneBase> sceneSkin;
    Ref<Camera> mainCamera;
    Ref<SceneShopBase> sceneShop;
    Ref<PopUpBase> PopUp_Suggest;
    // Opens a URL and leaves the app (the store page); true when a page was opened. The
    // platform's desktop opener by default.
    std::function<bool(const std::string& url)> openUrl;

    // Replaces the current detector scene by the scene of `skinName`.
    Routine LoadSkin(std::string skinName);
    // The loading pop-up with the load's progress while its files arrive (see LoadSkin).
    Routine ShowFilesArriving(std::shared_ptr<SceneLoadOp> op, uint32_t load);
    void CallBackSkin(const std::string& action);
    void OpenShop();
    // Where the house ads lead: the skin selector, the detector switched off first as its own
    // shop button does; nothing when the selector is open already.
    void OpenShopFromAd();
    // Whether a share card shows `o` (an object of the frame the user saw).
    bool OnShareCard(const SceneObject& o) const;
    // Buttons whose handler names hold one of these raise the app's requests; with the badge
    // named so, a share card leaves them out.
    static constexpr std::string_view kShareCardButtons[] = {"Rate", "Sugest", "Shop", "Share"};
    static constexpr std::string_view kShareCardLeavesOut = "CG_Notification";
    Routine LoadShop();
    // `isTemp` has no effect: a chosen skin is always saved.
    void CallBackSelectSkin(const std::string& skinID, bool isTemp);
    void Trigget_ButtonClick_Rate();
    // The other-apps button's press: switches the current detector off and opens the maker's
    // app list ("/games/appStore/" + settings id) in the helper plugin's web view.
    void OpenOtherApps();
    // Subscribed to the engine's pause notices; `pauseStatus` is true on pausing.
    void OnAppPause(bool pauseStatus);

    int32_t TimeStamp() const { return _timeStamp; }
    int32_t ShotInterstitialCount() const { return _shotInterstitialCount; }

    void OnCreate() override;
    void OnFirstFrame() override;
    // Keeps the screen awake exactly while the detector on screen is switched on.
    void OnFrame() override;

private:
    void StartLoadSkin(std::string skinName);
    void ShowSkinInstead(const std::string& failed);
    void Listen(SceneBase& detector);
    static std::string DefaultSkin(const ManagerApp& app);
    bool SceneExists(const std::string& sceneName, const std::string& what) const;
    SceneObject* FindInScene(SceneHandle scene, const std::string& name) const;
    void ShowDetector(bool on);
    bool HasAuraDetector() const;
    static void HideLoader();

    int32_t _timeStamp = 0;  // when the user left for the store page; 0: no visit pending
    int32_t _shotInterstitialCount = 0;
    double _skinShownAt = -1;  // frame time when the current detector appeared
    uint32_t _skinLoads = 0;   // the latest LoadSkin wins over one still waiting for its scene
    RoutineHandle _loadShop{};
    std::vector<Ref<SceneObject>> _putAway;  // the detector's roots hidden under the selector
};

}  // namespace ecto
