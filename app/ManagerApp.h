#pragma once
// The skin catalogue and the current skin. Its creation step asks for 60 frames per second and
// settles the current skin, storing the default on a first start, before any first frame.
#include <string>
#include <vector>

#include "app/AppProduct.h"
#include "platform/core/Component.h"

namespace ecto {

class ManagerApp : public Component {
public:
    static constexpr const char* kKeyCurrentSkin = "CurrentSelectedSkin";
    static constexpr int kFrameRate = 60;

    static ManagerApp* Instance();

    // The skins in catalogue order; the first is the default skin.
    std::vector<AppProduct> arrayProducts;
    std::string currentSelectedSkin;

    void InitContent();
    // Makes `skinID` the current skin and stores it at once (unchecked against the catalogue).
    void SetCurrentSkin(const std::string& skinID);

    void OnCreate() override;
};

}  // namespace ecto
