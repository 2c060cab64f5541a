/*
 * Fills the catalogue and takes the current skin from the preferences at creation, falling back to
 * the first product. Later changes go through SetCurrentSkin, which updates the member and the
 * store together.
 */
#include "app/ManagerApp.h"

#include "app/ProductEnum.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {

ManagerApp* ManagerApp::Instance() { return Singleton<ManagerApp>::Get(); }

void ManagerApp::OnCreate() {
    if (!Singleton<ManagerApp>::Register(*this)) return;
    InitContent();
}

void ManagerApp::InitContent() {
    GetEngine().GetClock().SetTargetFrameRate(kFrameRate);
    arrayProducts = ProductEnum::Catalogue();
    PrefStore& prefs = GetEngine().Prefs();
    std::string stored = prefs.GetString(kKeyCurrentSkin, "");
    if (stored.empty()) {
        // With the present catalogue, "item_DetectorMain" gives "DetectorMain".
        SetCurrentSkin(ProductEnum::SkinID(ProductEnum::GetProduct(arrayProducts.front())->ProductID()));
    } else {
        // Taken as stored, without a check; SceneMain replaces it on its first frame if it has no
        // registered scene.
        currentSelectedSkin = std::move(stored);
    }
}

void ManagerApp::SetCurrentSkin(const std::string& skinID) {
    currentSelectedSkin = skinID;
    GetEngine().Prefs().SetString(kKeyCurrentSkin, skinID);
}

}  // namespace ecto
