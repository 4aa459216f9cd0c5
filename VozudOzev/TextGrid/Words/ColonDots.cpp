#include "VozudOzev/TextGrid/Words/ColonDots.hpp"

#include "VozudOzev/Model/Median.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace VozudOzev {

namespace {

using Glyph = WordGlyphs::Glyph;

// Any ink in the image row y between the image columns [x0, x1).
bool rowInked(const InkMask& mask, int y, int x0, int x1)
{
    for (int x = std::max(x0, mask.x0); x < std::min(x1, mask.x0 + mask.width); ++x)
        if (mask.at(x - mask.x0, y - mask.y0))
            return true;
    return false;
}

// How many of the image columns [x0, x1) have ink in the image rows [y0, y1).
int columnsInked(const InkMask& mask, int y0, int y1, int x0, int x1)
{
    int n = 0;
    for (int x = std::max(x0, mask.x0); x < std::min(x1, mask.x0 + mask.width); ++x)
        for (int y = y0; y < y1; ++y)
            if (mask.at(x - mask.x0, y - mask.y0)) {
                ++n;
                break;
            }
    return n;
}

// The rows of the next run of ink (or of page, `inked` false) above the row `from` in the
// mark's columns; y0 is the looked-at box's top when it runs on to it.
struct Run {
    int y0 = 0;
    int y1 = 0;  // exclusive
};

Run runAbove(const InkMask& mask, const Glyph& mark, int from, bool inked)
{
    int y = from - 1;
    while (y >= mask.y0 && rowInked(mask, y, mark.x0, mark.x1) == inked)
        --y;
    return {y + 1, from};
}

// The word's last mark when the ink over it shows the upper dot of a colon: page above the
// mark, a speck as big as its dot at the small letters' top, then page up to the box's top.
std::optional<Glyph> colonMark(const InkMask& mask, const std::vector<Glyph>& glyphs, bool comma, const ColonDots::Tuning& p)
{
    std::vector<double> feet, tops;
    int tallest = 0;
    for (size_t i = 0; i + 1 < glyphs.size(); ++i) {
        feet.push_back(glyphs[i].y1);
        tops.push_back(glyphs[i].y0);
        tallest = std::max(tallest, glyphs[i].y1 - glyphs[i].y0);
    }
    const std::optional<Glyph> found = tallest > 0 ? WordGlyphs::lastMark(mask, glyphs.back(), p.maxMark * tallest) : std::nullopt;
    if (!found)
        return std::nullopt;
    const Glyph& mark = *found;
    const int width = mark.x1 - mark.x0;
    const double foot = upperMedian(feet);
    const double slack = std::max(1.0, p.baseline * tallest);
    // A full stop stands on the baseline; a comma's tail reaches below it.
    if (comma ? mark.y1 <= foot : std::abs(mark.y1 - foot) > slack)
        return std::nullopt;
    const Run dot = runAbove(mask, mark, mark.y1, true);
    const Run gap = runAbove(mask, mark, dot.y0, false);
    const Run speck = runAbove(mask, mark, gap.y0, true);
    if (gap.y1 - gap.y0 < 1 || speck.y1 - speck.y0 < 1 || speck.y0 <= mask.y0)
        return std::nullopt;
    if (runAbove(mask, mark, speck.y0, false).y0 > mask.y0)
        return std::nullopt;  // more ink above: a stroke of a taller glyph
    const int tall = speck.y1 - speck.y0;
    if (tall < p.minSpeck * width || tall > p.maxSpeck * width + 1 ||
        columnsInked(mask, speck.y0, speck.y1, mark.x0, mark.x1) < p.cover * width)
        return std::nullopt;
    if (std::abs(speck.y0 - upperMedian(tops)) > std::max(1.0, p.topReach * tallest))
        return std::nullopt;
    return mark;
}

// Whether another word's box takes in the mark's middle: the reading gave its ink to that
// word, and this word's box only runs over it.
bool readElsewhere(const Glyph& mark, const OCRWord& word, const std::vector<BBox>& boxes)
{
    const double x = (mark.x0 + mark.x1) / 2.0;
    const double y = (mark.y0 + mark.y1) / 2.0;
    return std::any_of(boxes.begin(), boxes.end(), [&](const BBox& b) {
        return !(b == word.bbox) && x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
    });
}

}  // namespace

int ColonDots::read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                    const Tuning& p)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    std::vector<BBox> boxes;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            boxes.push_back(w.bbox);
    return rewriteWords(lines, [&](OCRWord& w) {
        const std::string& t = w.text;
        if (t.size() < 2 || (t.back() != '.' && t.back() != ',') || t[t.size() - 2] == '.' || t[t.size() - 2] == ',')
            return false;
        const WordGlyphs::Seen seen = WordGlyphs::seen(image, w.bbox, h, p);
        const bool comma = t.back() == ',';
        if (seen.glyphs.size() < 2)
            return false;
        const std::optional<Glyph> mark = colonMark(seen.mask, seen.glyphs, comma, p);
        if (!mark || readElsewhere(*mark, w, boxes))
            return false;
        w.text.back() = comma ? ';' : ':';
        w.confidence = std::min(w.confidence, p.confidence);
        changed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
