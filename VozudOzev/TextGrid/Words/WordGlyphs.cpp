/*
 * Finds the glyph boxes of one word on the page. around widens the word box by a fixed side margin
 * and a share of its height; seen builds an InkMask over that area and, when it holds ink, splits
 * it with of. of drops components touching the mask's edge or taller than maxGlyph*h, sorts the
 * rest by left edge and merges those that overlap enough sideways into one glyph. lastMark picks
 * the lowest, then rightmost, narrow component inside a glyph and keeps it only near the glyph's
 * right end.
 */
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <algorithm>

namespace VozudOzev {

BBox WordGlyphs::around(const BBox& word, const Look& look)
{
    const double pad = look.reach * word.h;
    // Example: word w = 40, h = 10, side 3, reach 0.2 gives pad 2 and a box at x - 3, y - 2, 46
    // wide and 14 tall.
    return BBox{word.x - look.side, word.y - pad, word.w + 2 * look.side, word.h + 2 * pad};
}

WordGlyphs::Seen WordGlyphs::seen(const Image& image, const BBox& word, double h, const Look& look)
{
    Seen s{InkMask::of(image, around(word, look), look.inkShare), {}};
    if (!s.mask.empty())
        s.glyphs = of(s.mask, h, look.sameGlyph, look.maxGlyph);
    return s;
}

std::vector<WordGlyphs::Glyph> WordGlyphs::of(const InkMask& mask, double h, double sameGlyph, double maxGlyph)
{
    std::vector<Glyph> parts;
    for (const InkMask::Component& c : mask.components()) {
        // A component touching the window's edge runs past it, so it belongs to a neighbour or a
        // rule.
        if (c.x0 == 0 || c.y0 == 0 || c.y1 == mask.height - 1 || c.y1 - c.y0 + 1 > maxGlyph * h ||
            c.x1 == mask.width - 1)
            continue;
        // Glyphs are half-open in page coordinates: x1 and y1 are one past the last pixel.
        parts.push_back({mask.x0 + c.x0, mask.x0 + c.x1 + 1, mask.y0 + c.y0, mask.y0 + c.y1 + 1});
    }
    std::sort(parts.begin(), parts.end(), [](const Glyph& a, const Glyph& b) { return a.x0 < b.x0; });
    std::vector<Glyph> out;
    for (const Glyph& g : parts) {
        // Example with sameGlyph 0.5: last glyph 10..20 and g 18..25 share 2 columns, under half
        // the narrower width 7, so g starts a new glyph; g 12..18 shares 6 and merges, as an
        // accent over its letter.
        const int shared = out.empty() ? 0 : std::min(out.back().x1, g.x1) - g.x0;
        if (out.empty() || shared < sameGlyph * std::min(out.back().x1 - out.back().x0, g.x1 - g.x0)) {
            out.push_back(g);
            continue;
        }
        Glyph& last = out.back();
        last.x1 = std::max(last.x1, g.x1);
        last.y0 = std::min(last.y0, g.y0);
        last.y1 = std::max(last.y1, g.y1);
    }
    return out;
}

std::optional<WordGlyphs::Glyph> WordGlyphs::lastMark(const InkMask& mask, const Glyph& last, double maxWidth)
{
    std::optional<Glyph> mark;
    for (const InkMask::Component& c : mask.components()) {
        const Glyph g{mask.x0 + c.x0, mask.x0 + c.x1 + 1, mask.y0 + c.y0, mask.y0 + c.y1 + 1};
        if (g.x0 < last.x0 || g.x1 > last.x1 || g.y0 < last.y0 || g.y1 > last.y1 || g.x1 - g.x0 > maxWidth)
            continue;
        if (!mark || g.y1 > mark->y1 || (g.y1 == mark->y1 && g.x1 > mark->x1))
            mark = g;
    }
    // With the glyph ending at 50, a mark spanning 40..44 ends more than its own width short (44 <
    // 46), so nothing is returned.
    if (mark && mark->x1 < last.x1 - (mark->x1 - mark->x0))
        return std::nullopt;
    return mark;
}

}  // namespace VozudOzev
