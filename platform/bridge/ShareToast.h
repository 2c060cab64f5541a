#pragma once
// A short notice at the bottom of the screen, on its own canvas above every scene (sort order
// 210; the app's canvases stay below 200): it shows for kShowSeconds, fades out over
// kFadeSeconds and removes itself. A new notice replaces the one still showing.
#include <string>

#include "platform/core/Component.h"

namespace ecto {

class OpacityGroup;

class ShareToast : public Component {
public:
    static constexpr int kSortOrder = 210;
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr const char* kObjectName = "Canvas_BridgeToast";

    // Builds the notice's objects and returns the root ("Canvas_BridgeToast").
    static SceneObject& Show(Engine& engine, const std::string& text);

    void OnFrame() override;

private:
    OpacityGroup* _group = nullptr;  // on this object; lives as long as it does
    float _age = 0;
};

}  // namespace ecto
