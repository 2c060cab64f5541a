#pragma once
// The one "Loading" overlay: a message and an animated row of dots (the scene animates them;
// this only shows or hides their object), and a bar for a load that reports how far it is (a
// skin whose files are still arriving over the network). The static calls act on the registered
// loader and do nothing when there is none.
#include <string>

#include "platform/core/Routine.h"
#include "platform/core/Text.h"
#include "ui/PopUpBase.h"

namespace ecto {

class PopUpLoader : public PopUpBase {
public:
    Ref<Text> Text_Message;
    Ref<SceneObject> LoaderDots;
    Ref<SceneObject> GO_Progress;      // the bar's track, hidden unless a load reports its progress
    Ref<SceneObject> RT_ProgressFill;  // stretched from the track's left edge to the fraction done

    static PopUpLoader* Instance();

    // Shows the loader with `message`, dots shown when `loader`; a loader already ACTIVE keeps
    // its text and dots.
    static void Message(const std::string& message, bool loader);
    // Always shows `message` (dots as they were) and removes the loader without a fade `time`
    // seconds later, whatever came in between.
    static void MessageAndHide(const std::string& message, float time);
    // Removes a loader that is still fading in; leaves a fully shown one in place.
    static void HideS(bool anim);
    // The bar at `fraction` (0 to 1) of its length; a negative fraction hides it.
    static void Progress(float fraction);

    void DelayHide(float time, bool animate);
    Routine AnimateOut(float time, bool animate);

    void OnCreate() override;

private:
    void SetText(const std::string& message);
};

}  // namespace ecto
