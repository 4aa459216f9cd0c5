#include "VozudOzev/TextGrid/Words/CodeCells.hpp"

#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace VozudOzev {

namespace {

using Tuning = CodeCells::Tuning;

// A run of inked columns, [from, to) in image pixels.
struct Run {
    double from = 0;
    double to = 0;
};

// The runs of columns inked in the rows [top, bottom) of the mask.
std::vector<Run> runsOf(const InkMask& mask, int top, int bottom)
{
    std::vector<Run> runs;
    for (int x = 0; x < mask.width;) {
        const auto inked = [&](int c) {
            for (int y = top; y < bottom; ++y)
                if (mask.at(c, y))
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

// The middles of the mask's columns inked in any row, in image pixels.
std::vector<double> inkedColumns(const InkMask& mask)
{
    std::vector<double> out;
    for (int x = 0; x < mask.width; ++x)
        for (int y = 0; y < mask.height; ++y)
            if (mask.at(x, y)) {
                out.push_back(mask.x0 + x + 0.5);
                break;
            }
    return out;
}

}  // namespace

std::optional<int> CodeCells::blanksBetween(const Image& image, const OCRWord& left, size_t leftGlyphs,
                                            const OCRWord& right, size_t rightGlyphs, double pitch,
                                            const Tuning& t)
{
    const double top = std::min(left.bbox.y, right.bbox.y);
    const double bottom = std::max(left.bbox.maxY(), right.bbox.maxY());
    const double x0 = left.bbox.x - pitch;
    const InkMask mask = InkMask::of(image, BBox{x0, top, right.bbox.maxX() + pitch - x0, bottom - top}, t.inkShare);
    if (mask.width < 3 || mask.height < 3 || leftGlyphs == 0 || rightGlyphs == 0)
        return std::nullopt;
    // Runs above the foot part the glyphs (underscores join them there); every row tells
    // which cells hold ink (an underscore or a comma is a glyph too).
    const int foot = mask.height - static_cast<int>(std::lround(t.footShare * mask.height));
    const std::vector<Run> parts = runsOf(mask, 0, foot);
    const std::vector<double> columns = inkedColumns(mask);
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
            const long first = *a.begin();
            const long last = *b.rbegin();
            // Each word fills a row of cells with no gap: its characters stand side by side.
            if (*a.rbegin() - first + 1 != static_cast<long>(leftGlyphs) ||
                last - *b.begin() + 1 != static_cast<long>(rightGlyphs))
                continue;
            if (!centred(columns, lo, hi, phase, p, t.edgeSlack, t.centred))
                continue;
            return static_cast<int>(*b.begin() - *a.rbegin() - 1);
        }
    }
    return std::nullopt;
}

}  // namespace VozudOzev
