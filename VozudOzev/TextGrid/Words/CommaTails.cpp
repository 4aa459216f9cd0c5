#include "VozudOzev/TextGrid/Words/CommaTails.hpp"

#include "VozudOzev/Model/Median.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace VozudOzev {

namespace {

using Glyph = WordGlyphs::Glyph;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isMark(char c)
{
    return c == '.' || c == ',';
}

// How far a pixel's grey stands from the page's.
struct Contrast {
    const Image& image;
    int page = 255;  // the grey of the page round the word

    int at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height)
            return 0;
        const std::uint8_t* c = image.pixel(x, y);
        return std::abs((c[0] * 299 + c[1] * 587 + c[2] * 114) / 1000 - page);
    }
    // How many rows from `foot` down the glyph's columns (one more either side: a tail leans)
    // hold ink of at least `share` of the glyph's strongest.
    int depth(const Glyph& g, int foot, int rows, double share) const
    {
        int strongest = 0;
        for (int y = g.y0; y < g.y1; ++y)
            for (int x = g.x0; x < g.x1; ++x)
                strongest = std::max(strongest, at(x, y));
        int n = 0;
        for (int y = foot; y < foot + rows; ++y, ++n) {
            int most = 0;
            for (int x = g.x0 - 1; x <= g.x1; ++x)
                most = std::max(most, at(x, y));
            if (most < share * strongest || strongest == 0)
                break;
        }
        return n;
    }
};

int pageGrey(const Image& image, const BBox& box)
{
    std::vector<double> greys;
    const int x0 = std::max(0, static_cast<int>(box.x)), x1 = std::min(image.width, static_cast<int>(box.x + box.w) + 1);
    const int y0 = std::max(0, static_cast<int>(box.y)), y1 = std::min(image.height, static_cast<int>(box.y + box.h) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* c = image.pixel(x, y);
            greys.push_back((c[0] * 299 + c[1] * 587 + c[2] * 114) / 1000);
        }
    return greys.empty() ? 255 : static_cast<int>(upperMedian(greys));
}

// The baseline, the tallest of the glyphs other than the marks, and how much of their ink
// reaches below the baseline as most of them show it (blur, or a baseline between pixel rows).
struct Letters {
    int foot = 0;
    int tallest = 0;
    int rows = 1;     // rows under the baseline a tail is looked for in
    double below = 0; // rows of ink under the baseline most letters show
};

std::optional<Letters> lettersOf(const std::vector<Glyph>& glyphs, const std::vector<bool>& mark,
                                 const Contrast& ink, const CommaTails::Tuning& p)
{
    std::vector<double> feet;
    Letters out;
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (!mark[i]) {
            feet.push_back(glyphs[i].y1);
            out.tallest = std::max(out.tallest, glyphs[i].y1 - glyphs[i].y0);
        }
    if (feet.empty() || out.tallest <= 0)
        return std::nullopt;
    out.foot = static_cast<int>(upperMedian(feet));
    out.rows = std::max(1, static_cast<int>(std::lround(p.tailRows * out.tallest)));
    std::vector<double> shares;
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (!mark[i])
            shares.push_back(ink.depth(glyphs[i], out.foot, out.rows, p.tailInk));
    out.below = upperMedian(shares);
    return out;
}

// The mark the ink shows for `g`, read as `read`: a comma where a tail shows, else `read` (a
// comma's faint tail may not show, so no tail proves no full stop).
char markSeen(const Glyph& g, char read, const Letters& l, const Contrast& ink, const CommaTails::Tuning& p)
{
    const int w = g.x1 - g.x0;
    const int tall = g.y1 - g.y0;
    if (w > p.maxMark * l.tallest || tall > p.maxTall * l.tallest || g.y0 >= l.foot)
        return read;
    const double tail = ink.depth(g, l.foot, l.rows, p.tailInk) - l.below;
    if (read == '.' && tail >= std::max(1.0, p.minTail * l.tallest))
        return ',';
    return read;
}

// Separators between digits, one glyph for each character of the word.
bool separatorsRead(std::string& text, const std::vector<Glyph>& glyphs, const Contrast& ink,
                    const CommaTails::Tuning& p)
{
    if (glyphs.size() != text.size())
        return false;
    std::vector<bool> mark(text.size(), false);
    bool any = false;
    for (size_t i = 1; i + 1 < text.size(); ++i)
        if (isMark(text[i]) && isDigit(text[i - 1]) && isDigit(text[i + 1]))
            mark[i] = any = true;
    const std::optional<Letters> l = any ? lettersOf(glyphs, mark, ink, p) : std::nullopt;
    if (!l)
        return false;
    bool changed = false;
    for (size_t i = 0; i < text.size(); ++i)
        if (mark[i]) {
            const char seen = markSeen(glyphs[i], text[i], *l, ink, p);
            changed = changed || seen != text[i];
            text[i] = seen;
        }
    return changed;
}

// The mark ending the word.
bool lastRead(std::string& text, const WordGlyphs::Seen& seen, const Contrast& ink, const CommaTails::Tuning& p)
{
    if (text.size() < 2 || !isMark(text.back()) || isMark(text[text.size() - 2]) || seen.glyphs.size() < 2)
        return false;
    std::vector<bool> mark(seen.glyphs.size(), false);
    mark.back() = true;
    const std::optional<Letters> l = lettersOf(seen.glyphs, mark, ink, p);
    const std::optional<Glyph> g = l ? WordGlyphs::lastMark(seen.mask, seen.glyphs.back(), p.maxMark * l->tallest)
                                     : std::nullopt;
    if (!g)
        return false;
    const char read = markSeen(*g, text.back(), *l, ink, p);
    if (read == text.back())
        return false;
    text.back() = read;
    return true;
}

}  // namespace

int CommaTails::read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                     const Tuning& p)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    return rewriteWords(lines, [&](OCRWord& w) {
        if (w.text.find('.') == std::string::npos)  // only a full stop is read again
            return false;
        const WordGlyphs::Seen seen = WordGlyphs::seen(image, w.bbox, h, p);
        const Contrast ink{image, pageGrey(image, w.bbox)};
        std::string text = w.text;
        const bool inner = separatorsRead(text, seen.glyphs, ink, p);
        const bool last = lastRead(text, seen, ink, p);
        if (!inner && !last)
            return false;
        w.text = text;
        w.confidence = std::min(w.confidence, p.confidence);
        changed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
