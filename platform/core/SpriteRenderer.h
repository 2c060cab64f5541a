#pragma once
// A world sprite: a picture from the app's art, drawn at its object's transform. One art pixel
// is one world unit; the pivot (normalised, 0,0 bottom-left) is the point that sits on the
// object's position and about which it rotates.
#include <string>

#include "platform/core/Graphic.h"

namespace ecto {

class SpriteRenderer : public Graphic {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite, Vec2 pivot = {0.5f, 0.5f}) : sprite(std::move(sprite)), pivot(pivot) {}
    std::string sprite;  // art path without extension, e.g. "emf/needle"
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{};  // zero: the picture's own size
    // Drawn scaled up with the layout until the layout covers the whole screen (a skin's
    // backdrop), as Image::coversScreen.
    bool coversScreen = false;
};

}  // namespace ecto
