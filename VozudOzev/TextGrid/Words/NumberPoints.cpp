#include "VozudOzev/TextGrid/Words/NumberPoints.hpp"

#include "VozudOzev/Model/Median.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>

namespace VozudOzev {

namespace {

using Glyph = WordGlyphs::Glyph;

// How many digits the word is, when it is digits with at most a "%" or footnote asterisks
// after them.
int digitsOf(const std::string& text)
{
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    const bool rest = n == text.size() || text.substr(n) == "%" || text.find_first_not_of('*', n) == std::string::npos;
    return rest ? static_cast<int>(n) : 0;
}

// The one point the glyphs show: its speck and its place in the digits (0: before the first).
struct Point {
    Glyph dot;
    int before = 0;
    bool tiny = false;  // thinner than a firm point
};

std::optional<Point> pointAt(const std::vector<Glyph>& glyphs, int digits, const NumberPoints::Tuning& p)
{
    int tallest = 0;
    for (const Glyph& g : glyphs)
        tallest = std::max(tallest, g.y1 - g.y0);
    if (tallest <= 0)
        return std::nullopt;
    std::vector<const Glyph*> digitGlyphs;
    std::vector<int> counts;  // the digits each of digitGlyphs is
    int counted = 0;
    std::optional<size_t> point;
    for (size_t i = 0; i < glyphs.size() && counted < digits; ++i) {
        const Glyph& g = glyphs[i];
        const int w = g.x1 - g.x0;
        const int hh = g.y1 - g.y0;
        if (hh >= p.minDigit * tallest) {
            // Digits run together (small print) count by their width.
            const int n = w <= p.maxDigitWidth * tallest
                              ? 1
                              : static_cast<int>(std::lround(w / (p.runDigitWidth * tallest)));
            if (n < 1)
                return std::nullopt;
            digitGlyphs.push_back(&g);
            counts.push_back(n);
            counted += n;
            continue;
        }
        const double shorter = std::min(w, hh);
        const bool small = std::max(w, hh) <= p.maxPoint * tallest &&
                           shorter >= std::max(std::min(p.tinyPointPixels, p.minPointPixels), p.minPoint * tallest);
        const bool round = std::max(w, hh) <= std::max(p.maxSquash * shorter, shorter + p.gridSlack);
        if (!small || !round || point)
            return std::nullopt;  // a glyph that is neither, or a second speck
        point = i;
    }
    if (!point || counted != digits)
        return std::nullopt;
    std::vector<double> feet;
    for (const Glyph* g : digitGlyphs)
        feet.push_back(g->y1);
    const Glyph& dot = glyphs[*point];
    if (std::abs(dot.y1 - upperMedian(feet)) > std::max(1.0, p.baseline * tallest))
        return std::nullopt;
    const size_t left = static_cast<size_t>(std::count_if(digitGlyphs.begin(), digitGlyphs.end(),
                                                          [&](const Glyph* g) { return g->x1 <= dot.x0; }));
    const int before = std::accumulate(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(left), 0);
    if (before == 0 && (*point != 0 || digitGlyphs.front()->x0 - dot.x1 > p.maxLead * tallest))
        return std::nullopt;
    const bool tiny = std::min(dot.x1 - dot.x0, dot.y1 - dot.y0) < std::max(p.minPointPixels, p.minPoint * tallest);
    if (tiny) {
        // A clear column either side: a stroke's loose end (a serif cut off a "3") sits close under its digit.
        const int x0 = left > 0 ? digitGlyphs[left - 1]->x1 : dot.x0 - p.tinyClear;
        const int x1 = left < digitGlyphs.size() ? digitGlyphs[left]->x0 : dot.x1 + p.tinyClear;
        if (dot.x0 - x0 < p.tinyClear || x1 - dot.x1 < p.tinyClear)
            return std::nullopt;
    }
    return Point{dot, before, tiny};
}

}  // namespace

int NumberPoints::read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                       const Tuning& p)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    return rewriteWords(lines, [&](OCRWord& w) {
        const int digits = digitsOf(w.text);
        if (digits == 0)
            return false;
        const std::optional<Point> at = pointAt(WordGlyphs::seen(image, w.bbox, h, p).glyphs, digits, p);
        if (!at)
            return false;
        w.text.insert(static_cast<size_t>(at->before), ".");
        w.confidence = std::min(w.confidence, p.confidence);
        changed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
