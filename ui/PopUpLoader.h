#pragma once
// The one "Loading" overlay: a message and an animated row of dots (the scene animates them;
// this only shows or hides their object). The static calls act on the registered loader and do
// nothing when there is none.
#include <string>

#include "platform/core/Routine.h"
#include "platform/core/Text.h"
#include "ui/PopUpBase.h"

namespace ecto {

class PopUpLoader : public PopUpBase {
public:
    Ref<Text> Text_Message;
    Ref<SceneObject> LoaderDots;

    static PopUpLoader* Instance();

    // Shows the loader with `message`, dots shown when `loader`; a loader already ACTIVE keeps
    // its text and dots.
    static void Message(const std::string& message, bool loader);
    // Always shows `message` (dots as they were) and removes the loader without a fade `time`
    // seconds later, whatever came in between.
    static void MessageAndHide(const std::string& message, float time);
    // Removes a loader that is still fading in; leaves a fully shown one in place.
    static void HideS(bool anim);

    void DelayHide(float time, bool animate);
    Routine AnimateOut(float time, bool animate);

    void OnCreate() override;

private:
    void SetText(const std::string& message);
};

}  // namespace ecto
