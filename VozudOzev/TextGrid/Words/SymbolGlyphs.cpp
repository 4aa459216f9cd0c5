#include "VozudOzev/TextGrid/Words/SymbolGlyphs.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <string>
#include <string_view>

namespace VozudOzev {

namespace {

using Symbol = SymbolGlyphs::Symbol;
using Tuning = SymbolGlyphs::Tuning;
using Glyph = WordGlyphs::Glyph;

// The ink of one pixel row of a glyph, in columns from the glyph's left.
struct Row {
    int count = 0;
    int first = 0;
    int last = -1;
    double middle() const { return (first + last) / 2.0; }
};

std::vector<Row> rowsOf(const InkMask& mask, const Glyph& g)
{
    std::vector<Row> rows(static_cast<size_t>(g.y1 - g.y0));
    for (int y = g.y0; y < g.y1; ++y)
        for (int x = g.x0; x < g.x1; ++x)
            if (mask.at(x - mask.x0, y - mask.y0)) {
                Row& r = rows[static_cast<size_t>(y - g.y0)];
                r.first = r.count == 0 ? x - g.x0 : r.first;
                r.last = x - g.x0;
                ++r.count;
            }
    return rows;
}

double barRows(double h, const Tuning& t)
{
    return std::max(2.0, t.maxBar * h);
}

// A chevron over a bar of its own: the bar at the foot, a blank row, then a chevron whose
// arms end at one side and whose point stands at the other, about its middle row.
Symbol chevronOverBar(const std::vector<Row>& rows, int width, double h, const Tuning& t)
{
    const int n = static_cast<int>(rows.size());
    if (n < t.minSign * h || n > t.maxSign * h || width < 3)
        return Symbol::none;
    const auto wide = [&](const Row& r) { return r.count >= t.barRow * width; };
    int y = n - 1;
    while (y >= 0 && wide(rows[static_cast<size_t>(y)]))
        --y;
    const int bar = y + 1;
    if (bar == n || n - bar > barRows(h, t) || y < 0 || rows[static_cast<size_t>(y)].count > 0)
        return Symbol::none;
    while (y >= 0 && rows[static_cast<size_t>(y)].count == 0)
        --y;
    const int foot = y;  // the chevron is rows [0, foot]
    if (foot < 2)
        return Symbol::none;
    int left = width;
    int right = -1;
    int point = 0;       // the row reaching furthest right
    int otherPoint = 0;  // the row reaching furthest left
    for (int k = 0; k <= foot; ++k) {
        const Row& r = rows[static_cast<size_t>(k)];
        if (r.count == 0 || wide(r))
            return Symbol::none;
        left = std::min(left, r.first);
        right = std::max(right, r.last);
        point = r.middle() > rows[static_cast<size_t>(point)].middle() ? k : point;
        otherPoint = r.middle() < rows[static_cast<size_t>(otherPoint)].middle() ? k : otherPoint;
    }
    const Row& b = rows[static_cast<size_t>(n - 1)];
    if (b.first < left - t.barReach * width || b.last > right + t.barReach * width)
        return Symbol::none;
    const double end = t.endShare * (width - 1);
    const auto inside = [&](int k) { return k >= t.apexRows * foot && k <= (1 - t.apexRows) * foot; };
    const Row& top = rows[0];
    const Row& low = rows[static_cast<size_t>(foot)];
    if (top.middle() <= end && low.middle() <= end && inside(point) &&
        rows[static_cast<size_t>(point)].middle() >= width - 1 - end)
        return Symbol::atLeast;
    if (top.middle() >= width - 1 - end && low.middle() >= width - 1 - end && inside(otherPoint) &&
        rows[static_cast<size_t>(otherPoint)].middle() <= end)
        return Symbol::atMost;
    return Symbol::none;
}

// A bar with ink above and below it at one end only: an arrow's head.
Symbol arrow(const std::vector<Row>& rows, int width, double h, const Tuning& t)
{
    const int n = static_cast<int>(rows.size());
    if (n < 3 || n > t.maxArrow * h || width < t.arrowLength * n)
        return Symbol::none;
    const auto wide = [&](const Row& r) { return r.count >= t.barRow * width; };
    const auto bar = std::find_if(rows.begin(), rows.end(), wide);
    const auto below = std::find_if_not(bar, rows.end(), wide);
    if (bar == rows.begin() || below == rows.end() || below - bar > barRows(h, t))
        return Symbol::none;
    const double end = t.endShare * (width - 1);
    bool right = true;
    bool left = true;
    for (auto r = rows.begin(); r != rows.end(); ++r) {
        if ((r >= bar && r < below) || r->count == 0)
            continue;
        right = right && r->first >= width - 1 - end;
        left = left && r->last <= end;
    }
    return right ? Symbol::rightArrow : left ? Symbol::leftArrow : Symbol::none;
}

// A check mark: the foot at the left, the left arm reaching past it, the right arm rising
// above the left one and leaning (a "v" stands even, a "J" has an upright stem, a slash no
// left arm).
Symbol check(const std::vector<Row>& rows, int width, double h, const Tuning& t)
{
    const int n = static_cast<int>(rows.size());
    if (n < t.minCheck * h || n > t.maxCheck * h || width < 3 || rows.front().count == 0 || rows.back().count == 0)
        return Symbol::none;
    const double end = t.endShare * (width - 1);
    // The left arm's top: the first row with ink in the left columns.
    int leftTop = n;
    int ink = 0;
    for (int k = n - 1; k >= 0; --k) {
        const Row& r = rows[static_cast<size_t>(k)];
        ink += r.count;
        if (r.count > 0 && r.first <= end)
            leftTop = k;
    }
    const Row& top = rows.front();
    const Row& middle = rows[static_cast<size_t>(n / 2)];
    // The left arm reaches left of the foot (a slash's foot is its leftmost ink).
    if (rows.back().middle() > t.footShare * (width - 1) || top.first < width - 1 - end ||
        leftTop < t.armRise * n || leftTop > n - 1 - t.footRise * n || middle.count == 0 ||
        top.last - middle.last < t.lean * width ||
        rows.back().first - rows[static_cast<size_t>(leftTop)].first < std::max(1.0, t.footRoom * width))
        return Symbol::none;
    return ink >= t.heavyRun * n * n && ink >= t.heavyPixels * n ? Symbol::heavyCheck : Symbol::check;
}

bool dashLike(char32_t c)
{
    static constexpr std::u32string_view dashes = U"-~_\u2010\u2011\u2012\u2013\u2014\u2015\u2212";
    return dashes.find(c) != std::u32string_view::npos;
}

bool readForTheSign(char32_t c)
{
    return c == U'>' || c == U'<' || c == U'2';
}

// "≥" or "≤" where the word's first glyph is drawn as one, seen by the ink at the pass's share
// and again by its core: a bar of small print that blurs into the row over it stands apart
// from the chevron there.
Symbol comparisonSign(const OCRWord& w, const Image& image, double h, const Tuning& t)
{
    Tuning core = t;
    core.inkShare = t.coreShare;
    for (const Tuning* look : std::initializer_list<const Tuning*>{&t, &core}) {
        const WordGlyphs::Seen seen = WordGlyphs::seen(image, w.bbox, h, *look);
        if (seen.glyphs.empty())
            continue;
        const Glyph& g = seen.glyphs.front();
        const Symbol s = chevronOverBar(rowsOf(seen.mask, g), g.x1 - g.x0, h, t);
        if (s != Symbol::none)
            return s;
    }
    return Symbol::none;
}

// The word's text with the symbol its ink shows, or empty where it shows none.
std::string withSymbol(const OCRWord& w, const Image& image, double h, const Tuning& t)
{
    const std::u32string text = Unicode::decode(w.text);
    if (text.empty() || Unicode::graphemes(w.text).size() != text.size())
        return {};
    if (readForTheSign(text.front())) {
        const Symbol s = comparisonSign(w, image, h, t);
        if (s != Symbol::none)
            return SymbolGlyphs::text(s) + Unicode::encode(std::u32string_view(text).substr(1));
    }
    // A mark in brackets: the brackets stay, the glyph between them is looked at.
    const bool bracketed = text.size() == 3 && ((text.front() == U'(' && text.back() == U')') ||
                                                (text.front() == U'[' && text.back() == U']'));
    if ((text.size() != 1 && !bracketed) || Unicode::isNumber(text[bracketed ? 1 : 0]))
        return {};
    const char32_t read = text[bracketed ? 1 : 0];
    const WordGlyphs::Seen seen = WordGlyphs::seen(image, w.bbox, h, t);
    if (seen.glyphs.size() != (bracketed ? 3 : 1))
        return {};
    const Glyph& g = seen.glyphs[bracketed ? 1 : 0];
    const std::vector<Row> rows = rowsOf(seen.mask, g);
    // A bracketed mark is a check or nothing: a dash in brackets is no arrow.
    const Symbol s = dashLike(read) ? (bracketed ? Symbol::none : arrow(rows, g.x1 - g.x0, h, t))
                                    : check(rows, g.x1 - g.x0, h, t);
    if (s == Symbol::none)
        return {};
    if (!bracketed)
        return SymbolGlyphs::text(s);
    return Unicode::encode(std::u32string(1, text.front())) + SymbolGlyphs::text(s) +
           Unicode::encode(std::u32string(1, text.back()));
}

}  // namespace

const char* SymbolGlyphs::text(Symbol symbol)
{
    switch (symbol) {
    case Symbol::atLeast: return "\u2265";
    case Symbol::atMost: return "\u2264";
    case Symbol::rightArrow: return "\u2192";
    case Symbol::leftArrow: return "\u2190";
    case Symbol::check: return "\u2713";
    case Symbol::heavyCheck: return "\u2714";
    case Symbol::none: break;
    }
    return "";
}

int SymbolGlyphs::read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                       const Tuning& t)
{
    if (image.empty() || !(h > 0))
        return 0;
    return rewriteWords(lines, [&](OCRWord& w) {
        std::string text = withSymbol(w, image, h, t);
        if (text.empty() || text == w.text)
            return false;
        w.text = std::move(text);
        changed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
