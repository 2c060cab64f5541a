#pragma once
// A UI image: a picture (or a plain colour when sprite is empty) filling its object's UI
// rectangle. With catchesTouches it is a target for pointer events.
#include <string>

#include "platform/core/Graphic.h"

namespace ecto {

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::string sprite) : sprite(std::move(sprite)) {}
    std::string sprite;
    bool catchesTouches = true;
    bool preserveAspect = false;
    // Drawn scaled up with the layout, about its centre, until the layout covers the whole screen:
    // a backdrop or a dimmer that reaches every edge of a screen of any shape, while the
    // controls keep their place in the portrait layout. It catches touches anywhere.
    bool coversScreen = false;
    // The same sideways only: stretched with the layout about its centre until it reaches the
    // screen's left and right edges, keeping its height and its place top to bottom (a shelf
    // or a rule that runs edge to edge in a window of any width).
    bool coversWidth = false;
};

}  // namespace ecto
