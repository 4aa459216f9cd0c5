#include "VozudOzev/TextGrid/Words/CodeCells.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VozudOzev {

namespace {

using Tuning = CodeCells::Tuning;

// A run of inked columns, [from, to) in image pixels.
struct Run {
    double from = 0;
    double to = 0;
};

// The rows of the mask that hold letters: a row inked across most of it is a rule or an
// underline, which tells no glyphs apart.
std::vector<bool> letterRows(const InkMask& mask, const Tuning& t)
{
    std::vector<bool> rows(static_cast<size_t>(mask.height));
    for (int y = 0; y < mask.height; ++y)
        rows[static_cast<size_t>(y)] = mask.rowCount(y) < t.lineRow * mask.width;
    return rows;
}

// The runs of columns inked in the letter rows [top, bottom) of the mask.
std::vector<Run> runsOf(const InkMask& mask, const std::vector<bool>& rows, int top, int bottom)
{
    std::vector<Run> runs;
    for (int x = 0; x < mask.width;) {
        const auto inked = [&](int c) {
            for (int y = top; y < bottom; ++y)
                if (rows[static_cast<size_t>(y)] && mask.at(c, y))
                    return true;
            return false;
        };
        if (!inked(x)) {
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < mask.width && inked(end))
            ++end;
        runs.push_back({static_cast<double>(mask.x0 + x), static_cast<double>(mask.x0 + end)});
        x = end;
    }
    return runs;
}

long cellOf(double x, double phase, double pitch)
{
    return static_cast<long>(std::floor((x - phase) / pitch));
}

// Whether each run lies inside one cell of the grid, but for the slack at its edges.
bool fits(const std::vector<Run>& runs, double phase, double pitch, double slack)
{
    return std::all_of(runs.begin(), runs.end(), [&](const Run& r) {
        return cellOf(r.from + slack, phase, pitch) == cellOf(r.to - slack, phase, pitch);
    });
}

// The cells of the grid that hold inked columns in [from, to], ink within the slack of a
// cell's edge left out (a neighbour's antialiasing).
std::set<long> cellsIn(const std::vector<double>& columns, double from, double to, double phase, double pitch,
                       double slack)
{
    std::set<long> cells;
    for (double x : columns) {
        if (x < from || x > to)
            continue;
        const long c = cellOf(x, phase, pitch);
        const double inside = x - phase - static_cast<double>(c) * pitch;
        if (inside >= slack && inside <= pitch - slack)
            cells.insert(c);
    }
    return cells;
}

// Whether the ink of each of the cells stands about their middle: monospace glyphs are
// centred in their cells, proportional ones drift across a grid that happens to hold them.
bool centred(const std::vector<double>& columns, double from, double to, double phase, double pitch,
             double slack, double reach)
{
    std::map<long, std::pair<double, int>> sums;
    for (double x : columns) {
        if (x < from || x > to)
            continue;
        const long c = cellOf(x, phase, pitch);
        const double inside = x - phase - static_cast<double>(c) * pitch;
        if (inside >= slack && inside <= pitch - slack) {
            sums[c].first += inside;
            ++sums[c].second;
        }
    }
    return std::all_of(sums.begin(), sums.end(), [&](const auto& kv) {
        return std::abs(kv.second.first / kv.second.second - 0.5 * pitch) <= reach * pitch;
    });
}

// The middles of the mask's columns inked in any letter row, in image pixels.
std::vector<double> inkedColumns(const InkMask& mask, const std::vector<bool>& rows)
{
    std::vector<double> out;
    for (int x = 0; x < mask.width; ++x)
        for (int y = 0; y < mask.height; ++y)
            if (rows[static_cast<size_t>(y)] && mask.at(x, y)) {
                out.push_back(mask.x0 + x + 0.5);
                break;
            }
    return out;
}

// The characters of a word, one code point each, or nothing (marks, clusters).
std::optional<std::u32string> charactersOf(const std::string& text)
{
    std::u32string cps = Unicode::decode(text);
    if (cps.empty() || Unicode::graphemes(text).size() != cps.size())
        return std::nullopt;
    return cps;
}

// The width of the run of inked columns (sorted, one pixel apart) that holds the one
// nearest x, in pixels.
double runWidthAt(const std::vector<double>& columns, double x)
{
    if (columns.empty())
        return 0;
    size_t k = static_cast<size_t>(std::lower_bound(columns.begin(), columns.end(), x) - columns.begin());
    if (k == columns.size() || (k > 0 && x - columns[k - 1] < columns[k] - x))
        k = k == 0 ? 0 : k - 1;
    size_t from = k;
    size_t to = k;
    while (from > 0 && columns[from] - columns[from - 1] <= 1.0)
        --from;
    while (to + 1 < columns.size() && columns[to + 1] - columns[to] <= 1.0)
        ++to;
    return columns[to] - columns[from] + 1;
}

// Whether one of the narrow letters of the words is drawn as a monospace font draws it,
// its serifs one stroke as wide as half its cell (proportional type draws a bare stem);
// `firstCell` is the cell of the first character.
bool serifedLetter(const std::u32string& chars, long firstCell, const std::vector<double>& columns, double phase,
                   double pitch, const Tuning& t)
{
    static constexpr std::u32string_view narrow = U"ilIj";
    for (size_t k = 0; k < chars.size(); ++k) {
        if (narrow.find(chars[k]) == std::u32string_view::npos)
            continue;
        const double middle = phase + (static_cast<double>(firstCell + static_cast<long>(k)) + 0.5) * pitch;
        if (runWidthAt(columns, middle) >= t.serifInk * pitch)
            return true;
    }
    return false;
}

}  // namespace

std::optional<int> CodeCells::blanksBetween(const Image& image, const OCRWord& left, const OCRWord& right,
                                            double pitch, const Tuning& t)
{
    const std::optional<std::u32string> leftChars = charactersOf(left.text);
    const std::optional<std::u32string> rightChars = charactersOf(right.text);
    const double top = std::min(left.bbox.y, right.bbox.y);
    const double bottom = std::max(left.bbox.maxY(), right.bbox.maxY());
    const double x0 = left.bbox.x - pitch;
    const InkMask mask = InkMask::of(image, BBox{x0, top, right.bbox.maxX() + pitch - x0, bottom - top}, t.inkShare);
    if (mask.width < 3 || mask.height < 3 || !leftChars || !rightChars)
        return std::nullopt;
    const size_t leftGlyphs = leftChars->size();
    const size_t rightGlyphs = rightChars->size();
    // Runs above the foot part the glyphs (underscores join them there); every row tells
    // which cells hold ink (an underscore or a comma is a glyph too).
    const int foot = mask.height - static_cast<int>(std::lround(t.footShare * mask.height));
    const std::vector<bool> rows = letterRows(mask, t);
    const std::vector<Run> parts = runsOf(mask, rows, 0, foot);
    const std::vector<double> columns = inkedColumns(mask, rows);
    // The ink of the two words: the runs the words' boxes (with the slack) hold.
    const double lo = left.bbox.x - t.edgeSlack;
    const double hi = right.bbox.maxX() + t.edgeSlack;
    std::vector<Run> own;
    for (const Run& r : parts)
        if (r.from >= lo && r.to <= hi)
            own.push_back(r);
    const double split = 0.5 * (left.bbox.maxX() + right.bbox.x);
    const long steps = std::lround(t.pitchReach * pitch / t.pitchStep);
    for (long s = -steps; s <= steps; ++s) {
        const double p = pitch + static_cast<double>(s) * t.pitchStep;
        for (double phase = 0; phase < p; phase += t.phaseStep) {
            if (!fits(own, phase, p, t.edgeSlack))
                continue;
            const std::set<long> a = cellsIn(columns, lo, split, phase, p, t.edgeSlack);
            const std::set<long> b = cellsIn(columns, split, hi, phase, p, t.edgeSlack);
            if (a.size() != leftGlyphs || b.size() != rightGlyphs || a.empty() || b.empty())
                continue;
            // Each word fills a row of cells with no gap: its characters stand side by side.
            if (*a.rbegin() - *a.begin() + 1 != static_cast<long>(leftGlyphs) ||
                *b.rbegin() - *b.begin() + 1 != static_cast<long>(rightGlyphs))
                continue;
            if (!centred(columns, lo, hi, phase, p, t.edgeSlack, t.centred) ||
                !(serifedLetter(*leftChars, *a.begin(), columns, phase, p, t) ||
                  serifedLetter(*rightChars, *b.begin(), columns, phase, p, t)))
                continue;
            return static_cast<int>(*b.begin() - *a.rbegin() - 1);
        }
    }
    return std::nullopt;
}

}  // namespace VozudOzev
