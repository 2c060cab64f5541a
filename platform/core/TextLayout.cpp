/*
 * Finds the line breaks and font size for a label, trying the asked size first, then smaller ones,
 * and cutting text only when the smallest fails too. Lay wraps the text anew at each size it
 * tries, because widths change with the size, and Fits judges the outcome. Fit puts a one-entry
 * cache in front of Lay.
 */
#include "platform/core/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace ecto {

namespace {

struct Box {
    int width, height;
    bool bold;
};

// Greedy word wrap: each paragraph (split at '\n') fills lines word by word. A word wider than
// the box stands on a line of its own (and makes the line too wide).
std::vector<std::string> Wrap(std::string_view text, int px, const Box& box, TextMeasurer& m) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view para = text.substr(start, end - start);
        std::string line;
        size_t i = 0;
        // i equals the size after a trailing space or in an empty paragraph; the last word moves
        // it past the size and ends the loop.
        while (i <= para.size()) {
            const size_t sp = std::min(para.find(' ', i), para.size());
            const std::string_view word = para.substr(i, sp - i);
            i = sp + 1;
            if (word.empty()) continue;  // runs of spaces, and spaces at either end
            std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
            // An empty line takes any word, even one that is too wide, so no blank line is put
            // before it.
            if (line.empty() || m.LineWidth(candidate, px, box.bold) <= box.width) {
                line = std::move(candidate);
            } else {
                lines.push_back(std::move(line));
                line = std::string(word);
            }
        }
        // Pushed even when empty, so blank lines survive and the result has at least one line,
        // which the clamp in Lay relies on.
        lines.push_back(std::move(line));
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

bool Fits(const std::vector<std::string>& lines, int px, const Box& box, TextMeasurer& m) {
    // Three lines with a skip of 20 need 60 pixels; a single line is exempt from this check.
    if (lines.size() > 1 && static_cast<long>(lines.size()) * m.LineSkip(px, box.bold) > box.height) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return m.LineWidth(l, px, box.bold) <= box.width; });
}

// Drops whole UTF-8 characters from the end until the line and the ellipsis fit.
std::string Ellipsize(std::string line, int px, const Box& box, TextMeasurer& m) {
    while (!line.empty()) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (m.LineWidth(line + TextLayout::kEllipsis, px, box.bold) <= box.width) break;
        do line.pop_back();
        while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80);
        // The loop above stops at a lead byte, which goes too: C3 A9 never leaves a lone C3.
        if (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0xC0) line.pop_back();
    }
    return line + TextLayout::kEllipsis;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace

TextLayout::Fitted TextLayout::Lay(std::string_view text, int pixelSize, bool bold, int boxWidth, int boxHeight,
                                   TextMeasurer& m) {
    if (boxWidth <= 0 || text.empty() || pixelSize <= 1) return {std::string(text), pixelSize, false};
    const Box box{boxWidth, boxHeight, bold};
    std::vector<std::string> lines = Wrap(text, pixelSize, box, m);
    if (Fits(lines, pixelSize, box, m)) return {Join(lines), pixelSize, false};

    // The largest size that fits, by bisection: fitting gets easier as the font shrinks.
    const int smallest = std::max(1, static_cast<int>(std::ceil(pixelSize * kMinScale)));
    // The asked size has already failed. For 10 the range is 5 to 9: if 7 fits and 8 does not, the
    // search ends with 7.
    int lo = smallest, hi = pixelSize - 1;
    std::vector<std::string> best;
    int bestPx = 0;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        std::vector<std::string> tried = Wrap(text, mid, box, m);
        if (Fits(tried, mid, box, m)) {
            best = std::move(tried);
            bestPx = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (bestPx > 0) return {Join(best), bestPx, false};

    // Even the smallest size overflows: keep the lines that fit the height, cut the rest.
    lines = Wrap(text, smallest, box, m);
    const int skip = std::max(1, m.LineSkip(smallest, bold));
    // Height 100 with a skip of 30 keeps 3 lines; a box lower than one skip still keeps one.
    const size_t keep = std::clamp<size_t>(static_cast<size_t>(boxHeight / skip), 1, lines.size());
    const bool dropped = keep < lines.size();
    lines.resize(keep);
    // When lines were dropped, the last one kept gets an ellipsis even if it fits, to show that
    // text is missing.
    for (size_t i = 0; i < lines.size(); ++i)
        if ((dropped && i + 1 == lines.size()) || m.LineWidth(lines[i], smallest, bold) > boxWidth)
            lines[i] = Ellipsize(std::move(lines[i]), smallest, box, m);
    return {Join(lines), smallest, true};
}

const TextLayout::Fitted& TextLayout::Fit(std::string_view text, int pixelSize, bool bold, int boxWidth, int boxHeight,
                                          TextMeasurer& m) {
    // The starting _pixelSize of -1 makes a first call with a positive size lay out. The measurer
    // is not compared, and a later Fit can change what the returned reference shows.
    if (pixelSize != _pixelSize || boxWidth != _boxWidth || boxHeight != _boxHeight || bold != _bold || text != _text) {
        _fitted = Lay(text, pixelSize, bold, boxWidth, boxHeight, m);
        _text.assign(text);
        _pixelSize = pixelSize;
        _boxWidth = boxWidth;
        _boxHeight = boxHeight;
        _bold = bold;
    }
    return _fitted;
}

}  // namespace ecto
