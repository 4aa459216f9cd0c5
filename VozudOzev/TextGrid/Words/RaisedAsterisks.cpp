#include "VozudOzev/TextGrid/Words/RaisedAsterisks.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace VozudOzev {

namespace {

using Glyph = WordGlyphs::Glyph;

// What small asterisks are read as: quotes, a degree sign, a plus. (A "%" read is kept: a
// blurred percent sign's upper ring stands raised as an asterisk does.)
bool markReading(char32_t c)
{
    static constexpr std::u32string_view marks = U"*\"'`\u00b0\u00ba+\u2018\u2019\u201c\u201d\u2032\u2033^";
    return marks.find(c) != std::u32string_view::npos;
}

// The length of the number the text starts with up to its last digit, when only marks
// (at most maxTail) follow it; nothing otherwise.
std::optional<size_t> numberEnd(const std::u32string& cps, double maxTail)
{
    size_t end = cps.size();
    while (end > 0 && markReading(cps[end - 1]))
        --end;
    if (end == 0 || cps[end - 1] < U'0' || cps[end - 1] > U'9' || static_cast<double>(cps.size() - end) > maxTail)
        return std::nullopt;
    return end;
}

// Whether the ink is at the glyph's middle (its middle two pixels where it has no one).
bool inkedMiddle(const InkMask& mask, const Glyph& g)
{
    const int cx0 = (g.x0 + g.x1 - 1) / 2 - mask.x0;
    const int cx1 = (g.x0 + g.x1) / 2 - mask.x0;
    const int cy0 = (g.y0 + g.y1 - 1) / 2 - mask.y0;
    const int cy1 = (g.y0 + g.y1) / 2 - mask.y0;
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x)
            if (x >= 0 && y >= 0 && x < mask.width && y < mask.height && mask.at(x, y))
                return true;
    return false;
}

// How many asterisks the glyphs after the digits show; 0 when they show none or something else.
int asterisksOf(const WordGlyphs::Seen& seen, const RaisedAsterisks::Tuning& p)
{
    const std::vector<Glyph>& glyphs = seen.glyphs;
    int tallest = 0;
    for (const Glyph& g : glyphs)
        tallest = std::max(tallest, g.y1 - g.y0);
    int top = 0;
    bool any = false;
    for (const Glyph& g : glyphs)
        if (g.y1 - g.y0 >= p.minDigit * tallest) {
            top = any ? std::min(top, g.y0) : g.y0;
            any = true;
        }
    if (!any || tallest <= 0)
        return 0;
    int count = 0;
    size_t i = glyphs.size();
    for (; i > 0; --i) {
        const Glyph& g = glyphs[i - 1];
        const int w = g.x1 - g.x0;
        const int hh = g.y1 - g.y0;
        if (g.y1 > top + p.foot * tallest || g.y0 > top + p.top * tallest)
            break;
        if (w < p.minAspect * hh || !inkedMiddle(seen.mask, g))
            return 0;
        // Two asterisks close together blur into one blob twice as wide as one.
        count += std::max(1, static_cast<int>(std::lround(w / (p.width * tallest))));
    }
    // Raised ink alone, with no digit before it, is no number's mark.
    return i > 0 && count <= p.maxTail ? count : 0;
}

}  // namespace

int RaisedAsterisks::read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                          const Tuning& p)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    return rewriteWords(lines, [&](OCRWord& w) {
        const std::u32string cps = Unicode::decode(w.text);
        const std::optional<size_t> end = numberEnd(cps, p.maxTail);
        if (!end)
            return false;
        const int stars = asterisksOf(WordGlyphs::seen(image, w.bbox, h, p), p);
        if (stars == 0)
            return false;
        const std::string text = Unicode::encode(cps.substr(0, *end)) + std::string(static_cast<size_t>(stars), '*');
        if (text == w.text)
            return false;
        w.text = text;
        w.confidence = std::min(w.confidence, p.confidence);
        changed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
