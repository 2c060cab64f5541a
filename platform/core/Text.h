#pragma once
// A UI text label, laid out inside its object's UI rectangle: wrapped at its width, and shrunk
// or cut with an ellipsis where it would not fit (TextLayout).
#include <string>

#include "platform/core/Graphic.h"
#include "platform/core/TextLayout.h"

namespace ecto {

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string text, float fontSize = 48) : text(std::move(text)), fontSize(fontSize) {}
    std::string text;
    float fontSize = 48;  // reference units
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool catchesTouches = false;
    // The drawing backend's last fit of this label into its box.
    mutable TextLayout layout;
};

}  // namespace ecto
