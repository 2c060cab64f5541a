#pragma once
// Base of everything drawn with a colour: sprites, UI images and text labels. The colour's
// alpha is the drawable's own opacity; opacity groups above it multiply in at draw time.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ecto {

enum class BlendMode { Alpha, Additive };

class Graphic : public Component {
public:
    Color color{};
    // A multiplier applied at draw time: controls (buttons) tint their graphic with it, so the
    // colour the app sets and the pressed look never fight.
    Color tint{};
    BlendMode blend = BlendMode::Alpha;
    int sortingOrder = 0;  // world sprites: lower draws first; UI draws in tree order

    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    float Alpha() const { return color.a; }
};

}  // namespace ecto
