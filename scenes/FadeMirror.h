#pragma once
// Scene dressing: a label that fades with the picture it sits on. The selector's swipe hint is
// a picture that the selector fades out (Image_Message); its words are a text of their own, in
// the user's language, and follow the picture's opacity with this.
#include "platform/core/Component.h"
#include "platform/core/Graphic.h"
#include "platform/core/Ref.h"

namespace ecto {

class FadeMirror : public Component {
public:
    Ref<Graphic> source;
    Ref<Graphic> target;

    void OnFirstFrame() override { Mirror(); }
    void OnFrame() override { Mirror(); }

private:
    void Mirror() {
        Graphic* from = source.Get();
        Graphic* to = target.Get();
        if (from && to) to->color.a = from->Alpha();
    }
};

}  // namespace ecto
