#pragma once
// Fits a text label into its box at the pixel size it is drawn: words wrap at the box's width;
// when the lines are still too wide, or more than one line does not fit the box's height, the
// font shrinks (down to kMinScale of its size); whatever still does not fit at that size is cut
// with an ellipsis. One line always fits the height: a single-line label is checked only for
// width, so a box drawn a little lower than its font keeps its text.
//
// The result is the text with its line breaks placed, and the pixel size to draw it at. It is
// kept until the text, its size or its box change, so an unchanged label is laid out once.
// Widths come from the backend that draws (TextMeasurer), in its pixels, so hinting at small
// sizes (wider glyphs than the font's design) is taken into account.
#include <string>
#include <string_view>
#include <vector>

namespace ecto {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width in pixels of one line of text (no line breaks) with an em of `pixelSize` pixels.
    virtual int LineWidth(std::string_view line, int pixelSize, bool bold) = 0;
    // Distance in pixels from one line to the next at that size.
    virtual int LineSkip(int pixelSize, bool bold) = 0;
};

class TextLayout {
public:
    static constexpr float kMinScale = 0.5f;
    static constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

    struct Fitted {
        std::string text;   // with a '\n' at every line break
        int pixelSize = 0;  // the font's em in pixels, at most the asked size
        bool cut = false;   // an ellipsis stands for text that did not fit
    };

    // The text fitted into a box of `boxWidth` x `boxHeight` pixels; a box width of 0 or less
    // fits everything on the lines the text has.
    const Fitted& Fit(std::string_view text, int pixelSize, bool bold, int boxWidth, int boxHeight, TextMeasurer& m);
    // The last fit, and the box it was made for (pixels).
    const Fitted& Last() const { return _fitted; }
    int BoxWidth() const { return _boxWidth; }
    int BoxHeight() const { return _boxHeight; }

    // The same without keeping the result.
    static Fitted Lay(std::string_view text, int pixelSize, bool bold, int boxWidth, int boxHeight, TextMeasurer& m);

private:
    std::string _text;
    int _pixelSize = -1, _boxWidth = 0, _boxHeight = 0;
    bool _bold = false;
    Fitted _fitted;
};

}  // namespace ecto
