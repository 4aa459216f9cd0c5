#include "VozudOzev/Platform/DecimalMarks.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>

namespace VozudOzev::DecimalMarks {

namespace {

bool isDigit(const std::string& s)
{
    return s.size() == 1 && Unicode::isAsciiDigit(s[0]);
}

// Of the columns a mark stands in, from the digits' top down to it, the share of ink at
// most: a point stands in a blank of its own, while a serif or a glyph's terminal that
// the threshold parted from its stroke ("9", "1") has the rest of its glyph above it.
constexpr double clearAbove = 0.15;

bool blankAbove(const InkMask& mask, const InkMask::Component& c, int digitTop)
{
    const int from = std::max(0, digitTop);
    const int to = c.y0 - 1;  // a row apart: the mark's own antialiased edge
    if (to <= from)
        return true;
    int ink = 0;
    for (int y = from; y < to; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            ink += mask.at(x, y) ? 1 : 0;
    return ink <= clearAbove * (c.x1 - c.x0 + 1) * (to - from);
}

// Of a character's width, the share at each side of its box a mark may stand in: a piece
// broken off a round digit's foot lies well inside its box, a point out at its edge.
constexpr double boxEdge = 0.25;

bool between(const BBox& left, double x, const BBox& right)
{
    return left.maxX() - boxEdge * left.w < x && x < right.x + boxEdge * right.w;
}

// Whether each character stands in a piece of ink of the digits' height. Digits broken up
// leave no baseline to trust, and their pieces pass for marks; digits touching each other,
// as small print's do, still stand each in a whole glyph.
bool eachInAGlyph(const InkMask& mask, const std::vector<InkMask::Component>& tall,
                  const std::vector<DongSign::Symbol>& symbols)
{
    return !tall.empty() && std::all_of(symbols.begin(), symbols.end(), [&](const DongSign::Symbol& s) {
        return std::any_of(tall.begin(), tall.end(), [&](const InkMask::Component& b) {
            return mask.x0 + b.x0 < s.box.maxX() && s.box.x < mask.x0 + b.x1 + 1 && b.y1 - b.y0 + 1 >= 0.5 * s.box.h;
        });
    });
}

}  // namespace

void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background)
{
    if (width <= 0 || height <= 0 || grey.size() < static_cast<size_t>(width) * height || symbols.size() < 2 ||
        symbols.size() > 24)
        return;
    std::string spelled;
    for (const DongSign::Symbol& s : symbols) {
        if (!isDigit(s.text))
            return;
        spelled += s.text;
    }
    if (spelled != word.text)
        return;
    // The word's box with a pixel round it, and a third of its height below for a comma's
    // tail. Ink from a quarter of the strongest contrast: a glyph's faint, blended edges hold
    // its strokes together, and a mark stands apart only across the background.
    const BBox area{word.box.x - 1, word.box.y - 1, word.box.w + 2, word.box.h * 4 / 3 + 1};
    if (!(area.w >= 4 && area.h >= 8 && area.w * area.h <= 400'000))
        return;
    const InkMask mask = InkMask::of(grey, width, height, area, background, 0.25);
    if (mask.width < 4 || mask.height < 8 || mask.contrast < 60)
        return;
    const std::vector<InkMask::Component> blobs = mask.components();
    std::vector<double> heights, bottoms;
    std::vector<InkMask::Component> tall;
    for (const InkMask::Component& b : blobs)
        if (b.y1 - b.y0 + 1 >= 0.5 * word.box.h) {
            heights.push_back(b.y1 - b.y0 + 1);
            bottoms.push_back(b.y1 + 1);
            tall.push_back(b);
        }
    if (!eachInAGlyph(mask, tall, symbols))
        return;
    const double digitHeight = upperMedian(heights);
    const double baseline = upperMedian(bottoms) + mask.y0;
    std::vector<std::pair<size_t, char>> marks;  // insert before this symbol
    for (const InkMask::Component& c : blobs) {
        const int w = c.x1 - c.x0 + 1;
        const int h = c.y1 - c.y0 + 1;
        const int top = mask.y0 + c.y0;
        const int bottom = mask.y0 + c.y1 + 1;
        // A mark is a small solid blot, not a sliver of a stroke.
        if (w > 0.3 * digitHeight || h > 0.45 * digitHeight || c.pixels < 2 || c.pixels * 2 < w * h || w * 3 < h ||
            h * 3 < w || top < baseline - 0.3 * digitHeight)
            continue;
        const bool dot = bottom <= baseline + 0.08 * digitHeight + 1 && h <= 0.3 * digitHeight;
        const bool comma = bottom > baseline + 0.1 * digitHeight && bottom <= baseline + 0.4 * digitHeight;
        if (!dot && !comma)
            continue;
        if (!blankAbove(mask, c, static_cast<int>(baseline - digitHeight) - mask.y0))
            continue;
        const double middle = mask.x0 + c.x0 + w / 2.0;
        for (size_t i = 1; i < symbols.size(); ++i)
            if (between(symbols[i - 1].box, middle, symbols[i].box))
                marks.push_back({i, dot ? '.' : ','});
    }
    // One point, or commas only: anything else is no number's marks.
    const long points = std::count_if(marks.begin(), marks.end(), [](const auto& m) { return m.second == '.'; });
    if (marks.empty() || (points > 0 && marks.size() > 1))
        return;
    std::sort(marks.begin(), marks.end());
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (next < marks.size() && marks[next].first == i)
            text += marks[next++].second;
        text += symbols[i].text;
    }
    word.text = std::move(text);
}

}  // namespace VozudOzev::DecimalMarks
