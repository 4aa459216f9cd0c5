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

// A word of digits and points, with at most a "%" or footnote asterisks after them: how many
// digits, and how many digits stand before each point.
struct Spelling {
    int digits = 0;
    std::vector<int> points;
};

std::optional<Spelling> spellingOf(const std::string& text)
{
    Spelling s;
    size_t n = 0;
    for (; n < text.size() && ((text[n] >= '0' && text[n] <= '9') || text[n] == '.'); ++n) {
        if (text[n] == '.')
            s.points.push_back(s.digits);
        else
            ++s.digits;
    }
    const bool rest = n == text.size() || text.substr(n) == "%" || text.find_first_not_of('*', n) == std::string::npos;
    if (!rest || s.digits == 0 || (!s.points.empty() && s.points.back() >= s.digits))
        return std::nullopt;  // a point after the last digit is a full stop
    return s;
}

struct Glyphs {
    std::vector<const Glyph*> digits;
    std::vector<int> counts;  // the digits each of `digits` is
    std::vector<size_t> specks;
};

// The word's glyphs up to its last digit as digits and small round specks; none when another
// glyph stands among them.
std::optional<Glyphs> sortGlyphs(const std::vector<Glyph>& glyphs, int tallest, int digits, const NumberPoints::Tuning& p)
{
    Glyphs out;
    int counted = 0;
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
            out.digits.push_back(&g);
            out.counts.push_back(n);
            counted += n;
            continue;
        }
        const double shorter = std::min(w, hh);
        const bool small = std::max(w, hh) <= p.maxPoint * tallest &&
                           shorter >= std::max(std::min(p.tinyPointPixels, p.minPointPixels), p.minPoint * tallest);
        const bool round = std::max(w, hh) <= std::max(p.maxSquash * shorter, shorter + p.gridSlack);
        if (!small || !round)
            return std::nullopt;
        out.specks.push_back(i);
    }
    if (counted != digits || out.specks.empty())
        return std::nullopt;
    return out;
}

// How many digits stand before the speck at `index`, when it is a point.
std::optional<int> pointOf(const std::vector<Glyph>& glyphs, size_t index, const Glyphs& g, int tallest,
                             const NumberPoints::Tuning& p)
{
    std::vector<double> feet;
    for (const Glyph* d : g.digits)
        feet.push_back(d->y1);
    const Glyph& dot = glyphs[index];
    if (std::abs(dot.y1 - upperMedian(feet)) > std::max(1.0, p.baseline * tallest))
        return std::nullopt;
    const size_t left = static_cast<size_t>(
        std::count_if(g.digits.begin(), g.digits.end(), [&](const Glyph* d) { return d->x1 <= dot.x0; }));
    const int before = std::accumulate(g.counts.begin(), g.counts.begin() + static_cast<std::ptrdiff_t>(left), 0);
    if (before == 0 && (index != 0 || g.digits.front()->x0 - dot.x1 > p.maxLead * tallest))
        return std::nullopt;
    const bool tiny = std::min(dot.x1 - dot.x0, dot.y1 - dot.y0) < std::max(p.minPointPixels, p.minPoint * tallest);
    if (tiny) {
        // A clear column either side: a stroke's loose end (a serif cut off a "3") sits close under its digit.
        const int x0 = left > 0 ? g.digits[left - 1]->x1 : dot.x0 - p.tinyClear;
        const int x1 = left < g.digits.size() ? g.digits[left]->x0 : dot.x1 + p.tinyClear;
        if (dot.x0 - x0 < p.tinyClear || x1 - dot.x1 < p.tinyClear)
            return std::nullopt;
    }
    return before;
}

// The one point the ink shows and the reading left out: the glyphs' specks are the word's
// points and one more.
std::optional<int> missingPoint(const std::vector<Glyph>& glyphs, const Spelling& s, const NumberPoints::Tuning& p)
{
    int tallest = 0;
    for (const Glyph& g : glyphs)
        tallest = std::max(tallest, g.y1 - g.y0);
    if (tallest <= 0)
        return std::nullopt;
    const std::optional<Glyphs> g = sortGlyphs(glyphs, tallest, s.digits, p);
    if (!g || g->specks.size() != s.points.size() + 1)
        return std::nullopt;
    std::vector<int> seen;
    for (size_t index : g->specks) {
        const std::optional<int> before = pointOf(glyphs, index, *g, tallest, p);
        if (!before)
            return std::nullopt;
        seen.push_back(*before);
    }
    // The points read must each be one the ink shows; the speck left over is the one missed.
    std::vector<int> left = seen;
    for (int read : s.points) {
        const auto it = std::find(left.begin(), left.end(), read);
        if (it == left.end())
            return std::nullopt;
        left.erase(it);
    }
    return left.front();
}

}  // namespace

int NumberPoints::read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                       const Tuning& p)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    return rewriteWords(lines, [&](OCRWord& w) {
        const std::optional<Spelling> s = spellingOf(w.text);
        if (!s)
            return false;
        const std::optional<int> before = missingPoint(WordGlyphs::seen(image, w.bbox, h, p).glyphs, *s, p);
        if (!before)
            return false;
        const auto earlier = std::count_if(s->points.begin(), s->points.end(), [&](int b) { return b < *before; });
        w.text.insert(static_cast<size_t>(*before + earlier), ".");
        w.confidence = std::min(w.confidence, p.confidence);
        changed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
