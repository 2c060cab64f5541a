#pragma once
// What the main controller needs of the skin selector's controller (the component on the
// object "SceneShop" of "Scene_Shop"): the selector derives from this, so the shell can load,
// open and refresh it without depending on the selector's own folder.
#include <string>

#include "platform/core/Action.h"
#include "platform/core/Component.h"

namespace ecto {

class Camera;

class SceneShopBase : public Component {
public:
    // The chosen skin id, or "" for Back; the selector always passes false for the flag.
    Action<std::string, bool> callBackSelectSkin;

    // Takes the main camera and builds the strip; called once, after the scene has loaded.
    virtual void SetNewCamera(Camera& camera) = 0;
    // Opens the selector.
    virtual void Activate() = 0;
    // Marks the row of the current skin.
    virtual void SyncRow() = 0;
    // Whether the selector is open.
    virtual bool IsShown() const { return false; }
    // A key while the selector is open (Enter: choose the centred row, Escape: Back); true
    // when the selector took it.
    virtual bool HandleKey(const std::string& /*key*/) { return false; }
};

}  // namespace ecto
