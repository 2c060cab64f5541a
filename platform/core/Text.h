#pragma once
// A UI text label, laid out inside its object's UI rectangle.
#include <string>

#include "platform/core/Graphic.h"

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
};

}  // namespace ecto
