#include "app/KeyboardControl.h"

#include "app/ManagerApp.h"
#include "app/SceneMain.h"
#include "app/SkinTable.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "services/ManagerAds.h"
#include "ui/PopUpBase.h"
#include "ui/PopUpLoader.h"

namespace ecto {

namespace {

// The first object at or under `root`, depth-first, that `pred` accepts.
template <class Pred>
SceneObject* FindUnder(SceneObject& root, const Pred& pred) {
    if (pred(root)) return &root;
    for (SceneObject* child : root.Children())
        if (SceneObject* found = FindUnder(*child, pred)) return found;
    return nullptr;
}

bool BoundTo(const SceneObject& o, std::string_view handler) {
    const Button* b = o.Get<Button>();
    if (!b) return false;
    for (const auto& binding : b->onClick.Bindings())
        if (binding.name == handler) return true;
    return false;
}

}  // namespace

void KeyboardControl::OnCreate() {
    GetEngine().onKey.Subscribe(
        *this, [this](std::string key) { Key(key); }, "KeyboardControl.Key");
}

bool KeyboardControl::Key(const std::string& key) {
    Engine& engine = GetEngine();
    EventSystem& ui = engine.Ui();
    const bool press = key == "Enter" || key == "Space";
    if (key == "Tab" || key == "Shift+Tab") return ui.FocusNext(key == "Shift+Tab");
    if (press && ui.PressFocused()) return true;
    if (!press && key != "Escape") return false;

    if (ManagerAds* ads = ManagerAds::Instance()) {
        if (key == "Escape" && ads->OnBackKey()) return true;
        if (ads->AdCoversScreen()) return true;  // nothing below an ad takes a key
    }
    if (PopUpBase* popUp = TopPopUp(engine)) return key != "Space" && ClosePopUp(*popUp);
    SceneMain* main = SceneMain::Instance();
    if (SceneShopBase* shop = main ? main->sceneShop.Get() : nullptr; shop && shop->IsShown())
        return shop->HandleKey(key);
    return press && PressPower();
}

// The pop-up drawn on top among those showing or fading in; the loading overlay is not one the
// user closes.
PopUpBase* KeyboardControl::TopPopUp(Engine& engine) {
    PopUpBase* top = nullptr;
    engine.ForEachObject([&](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        auto* p = o.Get<PopUpBase>();
        if (p && p->popUpState != POPUP_STATE::PASSIVE && !dynamic_cast<PopUpLoader*>(p)) top = p;
    });
    return top;
}

bool KeyboardControl::ClosePopUp(PopUpBase& popUp) {
    SceneObject* close = FindUnder(popUp.Object(), [](const SceneObject& o) {
        for (const char* handler : kCloseHandlers)
            if (BoundTo(o, handler)) return true;
        return false;
    });
    // Swallowed either way: the keys never reach what the pop-up covers.
    if (close) GetEngine().Ui().PressByKey(*close);
    return true;
}

// The power button on screen (the skin table names its handler), pressed as a tap would: the
// detector decides what follows (its start-up show, the interstitial request when it goes off).
bool KeyboardControl::PressPower() {
    Engine& engine = GetEngine();
    SceneMain* main = SceneMain::Instance();
    const ManagerApp* app = ManagerApp::Instance();
    const SkinDef* skin = app ? FindSkin(app->currentSelectedSkin) : nullptr;
    if (!main || !main->sceneSkin.Get() || !skin) return false;
    bool pressed = false;
    engine.ForEachObject([&](SceneObject& o) {
        if (!pressed && o.ActiveInHierarchy() && BoundTo(o, skin->powerHandler)) pressed = engine.Ui().PressByKey(o);
    });
    return pressed;
}

}  // namespace ecto
