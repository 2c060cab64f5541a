// TextLayout with a monospaced stand-in font: every character is 0.6 em wide (bold 0.7) and
// lines are 1.2 em apart, so each case's widths can be worked out by hand.
#include "platform/core/TextLayout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>

namespace ecto {
namespace {

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. The
// three-byte ellipsis therefore counts as one character.
size_t Characters(std::string_view s) {
    size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The call counter lets a test tell a fresh layout from a remembered one.
struct MonoFont : TextMeasurer {
    int calls = 0;
    int LineWidth(std::string_view line, int px, bool bold) override {
        ++calls;
        // Adding 0.5 before the cast rounds to the nearest pixel: 11 characters at 8 px are 52.8,
        // so 53, which is too wide for a box of 50.
        return static_cast<int>(static_cast<double>(Characters(line)) * px * (bold ? 0.7 : 0.6) + 0.5);
    }
    int LineSkip(int px, bool) override { return static_cast<int>(px * 1.2 + 0.5); }
};

struct FitCase {
    const char* what;
    std::string text;
    int px, boxWidth, boxHeight;
    std::string shown;  // the fitted text
    int minPx, maxPx;   // the size it may be drawn at
    bool cut;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

// For example, the 28 characters of the Ectometer line need 151 px at size 9 and 134 at size 8, so
// a box 150 wide gives size 8. Shrinking stops at half the size asked for, and what still does not
// fit is then cut and ends in an ellipsis.
class TextFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextFitTest, LinesStayInsideTheirBox) {
    const FitCase& c = GetParam();
    MonoFont font;
    const TextLayout::Fitted f = TextLayout::Lay(c.text, c.px, false, c.boxWidth, c.boxHeight, font);
    EXPECT_EQ(f.text, c.shown);
    EXPECT_GE(f.pixelSize, c.minPx);
    EXPECT_LE(f.pixelSize, c.maxPx);
    EXPECT_EQ(f.cut, c.cut);
    // A width of 0 means no limit, so there is nothing to measure the lines against.
    if (c.boxWidth <= 0) return;
    std::istringstream lines(f.text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_LE(font.LineWidth(line, f.pixelSize, false), c.boxWidth) << line;
    // A single line may be higher than its box, so the height is checked from two lines up.
    if (count > 1) {
        EXPECT_LE(count * font.LineSkip(f.pixelSize, false), c.boxHeight);
    }
}

// At 10 px a character is 6 px wide and a line 12 px high.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFitTest,
    ::testing::Values(
        FitCase{"fits as it is", "Four ghosts", 10, 100, 12, "Four ghosts", 10, 10, false},
        FitCase{"wraps where the box is tall enough", "aaa bbb ccc", 10, 45, 40, "aaa bbb\nccc", 10, 10, false},
        FitCase{"keeps its own line breaks", "one\ntwo", 10, 100, 30, "one\ntwo", 10, 10, false},
        FitCase{"a single-line box shrinks the line instead of wrapping it", "Ectometer try every detector", 10, 150,
                12, "Ectometer try every detector", 8, 8, false},
        FitCase{"a single line is never too high", "Ghost", 10, 100, 5, "Ghost", 10, 10, false},
        FitCase{"too many lines for the box shrink the font", "aaa bbb ccc ddd", 10, 45, 20, "aaa bbb\nccc ddd", 8, 8,
                false},
        FitCase{"a word wider than the box shrinks", "Poltergeist", 10, 50, 40, "Poltergeist", 7, 7, false},
        FitCase{"what does not fit at half size is cut", "The quick brown fox jumps over the lazy dog", 10, 60, 12,
                "The quick brown fox\njumps over the lazy\xE2\x80\xA6", 5, 5, true},
        FitCase{"lines below the box are dropped", "aaaa bbbb cccc dddd eeee ffff", 10, 15, 10, "aaaa\xE2\x80\xA6", 5,
                5, true},
        FitCase{"a cut never splits a character", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 10, 12,
                12, "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6", 5, 5, true},
        FitCase{"no box width: left as it is", "a long line that is not wrapped", 10, 0, 0,
                "a long line that is not wrapped", 10, 10, false}),
    [](const auto& info) {
        // GoogleTest wants unique test names without spaces or punctuation, so other characters
        // become underscores. Two descriptions that differ just in punctuation would clash.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(TextLayoutTest, AnUnchangedLabelIsLaidOutOnce) {
    MonoFont font;
    TextLayout layout;
    const std::string title = "Ectometer try every detector";
    const TextLayout::Fitted first = layout.Fit(title, 10, true, 150, 12, font);
    // Taken after the first layout, so any further measuring by the repeated calls shows up as a
    // difference.
    const int calls = font.calls;
    EXPECT_LT(first.pixelSize, 10);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(layout.Fit(title, 10, true, 150, 12, font).text, first.text);
    EXPECT_EQ(font.calls, calls);
    // In bold at 20 px the 28 characters take 392 of the 400 px and the line is 24 high, so the
    // full size fits.
    EXPECT_EQ(layout.Fit(title, 20, true, 400, 24, font).pixelSize, 20) << "a bigger window lays it out again";
    EXPECT_GT(font.calls, calls);
}

}  // namespace
}  // namespace ecto
