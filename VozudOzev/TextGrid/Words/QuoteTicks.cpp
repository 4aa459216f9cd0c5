#include "VozudOzev/TextGrid/Words/QuoteTicks.hpp"

#include "VozudOzev/Platform/InkMask.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <algorithm>
#include <string>

namespace VozudOzev {

namespace {

using Tuning = QuoteTicks::Tuning;
using Glyph = WordGlyphs::Glyph;

// Whether a glyph is a tick: a short stroke at the top of the word, taller than wide.
bool tick(const Glyph& g, const BBox& word, const Tuning& t)
{
    const int height = g.y1 - g.y0;
    return g.y1 <= word.y + t.foot * word.h && height >= t.minHeight * word.h && height >= g.x1 - g.x0;
}

// Whether any ink, pale as it may be, lies in image columns [x0, x1) over rows [y0, y1).
bool inkIn(const InkMask& faint, int x0, int x1, int y0, int y1)
{
    for (int y = std::max(y0, faint.y0); y < std::min(y1, faint.y0 + faint.height); ++y)
        for (int x = std::max(x0, faint.x0); x < std::min(x1, faint.x0 + faint.width); ++x)
            if (faint.at(x - faint.x0, y - faint.y0))
                return true;
    return false;
}

// Whether the glyph at `at` is a lone tick: the glyph `next` beside it towards the word is
// no tick of a double quote.
bool loneTick(const std::vector<Glyph>& glyphs, size_t at, size_t next, const BBox& word, const Tuning& t)
{
    return tick(glyphs[at], word, t) && !tick(glyphs[next], word, t);
}

// Whether an opening tick has nothing right of it within its width at its top, where a
// double quote's other tick stands in small type, faint or merged with the letter after it.
bool clearAfter(const Glyph& g, const InkMask& faint)
{
    const int width = std::max(2, g.x1 - g.x0);
    return !inkIn(faint, g.x1, g.x1 + width, g.y0, g.y0 + std::max(1, (g.y1 - g.y0) / 2));
}

// The word's text with its opening and closing marks put right; unchanged where the ink
// shows none to change.
std::string retold(const OCRWord& w, const Image& image, double h, const Tuning& t)
{
    const std::string& text = w.text;
    const bool opens = text.front() == '"';
    const bool closes = text.back() == '"' || text.back() == '!';
    if (!opens && !closes)
        return text;
    const std::vector<Glyph> glyphs = WordGlyphs::seen(image, w.bbox, h, t).glyphs;
    if (glyphs.size() < 3)
        return text;
    const InkMask faint = InkMask::of(image, WordGlyphs::around(w.bbox, t), t.faintShare);
    std::string out = text;
    if (opens && loneTick(glyphs, 0, 1, w.bbox, t) && clearAfter(glyphs.front(), faint))
        out.front() = '\'';
    if (closes && loneTick(glyphs, glyphs.size() - 1, glyphs.size() - 2, w.bbox, t))
        out.back() = '\'';
    return out;
}

}  // namespace

int QuoteTicks::read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                     const Tuning& tuning)
{
    if (image.empty() || !(h >= 4))
        return 0;
    return rewriteWords(lines, [&](OCRWord& w) {
        if (w.text.size() < 2)
            return false;
        std::string text = retold(w, image, h, tuning);
        if (text == w.text)
            return false;
        w.text = std::move(text);
        changed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
