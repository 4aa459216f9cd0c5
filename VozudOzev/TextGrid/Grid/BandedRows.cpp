#include "VozudOzev/TextGrid/Grid/BandedRows.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/TextGrid/Grid/SegmentExtent.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace VozudOzev {

namespace {

// The band between two separators that holds the middle of the line's first phrase; -1
// above the first separator, below the last, or on one.
int bandOf(const std::vector<TextSegment>& segs, const std::vector<size_t>& row, const std::vector<double>& separators)
{
    const double y = segs[row.front()].bbox.midY();
    const auto above = std::upper_bound(separators.begin(), separators.end(), y);
    if (above == separators.begin() || above == separators.end())
        return -1;
    return static_cast<int>(above - separators.begin()) - 1;
}

double startOf(const std::vector<TextSegment>& segs, const std::vector<size_t>& row)
{
    double x = std::numeric_limits<double>::infinity();
    for (size_t i : row)
        x = std::min(x, segs[i].bbox.x);
    return x;
}

// The leftmost start of a line's second phrase: where the first column ends at the latest
// (infinity where no line holds two phrases).
double secondPhraseStart(const std::vector<TextSegment>& segs, const std::vector<std::vector<size_t>>& rows)
{
    double out = std::numeric_limits<double>::infinity();
    for (const std::vector<size_t>& row : rows) {
        if (row.size() < 2)
            continue;
        std::vector<double> xs;
        for (size_t i : row)
            xs.push_back(segs[i].bbox.x);
        std::nth_element(xs.begin(), xs.begin() + 1, xs.end());
        out = std::min(out, xs[1]);
    }
    return out;
}

// Line r holds a first cell alone, set at the middle of the row's other cells (the row so
// far, which holds no first-column text, and the lines under it in the band up to the next
// first-column line), within reach of their middle: a first cell centred beside a wrapped
// cell.
template <class InFirstColumn>
bool centredFirstCell(const std::vector<TextSegment>& segs, const std::vector<std::vector<size_t>>& rows,
                      const std::vector<int>& band, size_t r, const std::vector<size_t>& rowSoFar,
                      const InFirstColumn& inFirstColumn, double reach)
{
    if (inFirstColumn(rowSoFar) || SegmentExtent::bottom(segs, rows[r]) < SegmentExtent::top(segs, rowSoFar))
        return false;
    const double start = startOf(segs, rowSoFar);
    if (std::any_of(rows[r].begin(), rows[r].end(), [&](size_t i) { return segs[i].bbox.maxX() > start; }))
        return false;
    double top = SegmentExtent::top(segs, rowSoFar);
    double bottom = SegmentExtent::bottom(segs, rowSoFar);
    for (size_t k = r + 1; k < rows.size() && band[k] == band[r] && !inFirstColumn(rows[k]); ++k)
        bottom = std::max(bottom, SegmentExtent::bottom(segs, rows[k]));
    const double middle = (SegmentExtent::top(segs, rows[r]) + SegmentExtent::bottom(segs, rows[r])) / 2;
    return std::abs(middle - (top + bottom) / 2) <= reach;
}

// How many of the row's phrases a phrase of the line starts under, within reach.
size_t startsUnder(const std::vector<TextSegment>& segs, const std::vector<size_t>& row, const std::vector<size_t>& line,
                   double reach)
{
    return static_cast<size_t>(std::count_if(row.begin(), row.end(), [&](size_t k) {
        return std::any_of(line.begin(), line.end(),
                           [&](size_t i) { return std::abs(segs[i].bbox.x - segs[k].bbox.x) <= reach; });
    }));
}

}  // namespace

int BandedRows::join(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                     const std::vector<double>& separators, bool grid, const Settings& settings)
{
    if (separators.size() < 3 || rows.size() < 2 || !(h > 0))
        return 0;
    std::vector<double> ys = separators;
    std::sort(ys.begin(), ys.end());
    double left = std::numeric_limits<double>::infinity();
    for (const std::vector<size_t>& row : rows)
        left = std::min(left, startOf(segs, row));
    std::vector<int> band;
    std::map<int, size_t> linesIn;
    for (const std::vector<size_t>& row : rows) {
        band.push_back(row.empty() ? -1 : bandOf(segs, row, ys));
        if (band.back() >= 0)
            ++linesIn[band.back()];
    }
    const bool parted =
        static_cast<double>(linesIn.size()) >= settings.bandsPerLine * static_cast<double>(rows.size());
    // A first column set to the right or centred starts off the table's edge: a phrase that
    // ends before any line's second phrase starts is in it too.
    const double secondStart = secondPhraseStart(segs, rows);
    auto inFirstColumn = [&](const std::vector<size_t>& row) {
        return std::any_of(row.begin(), row.end(), [&](size_t i) {
            return segs[i].bbox.x <= left + settings.stubEdge * h || segs[i].bbox.maxX() < secondStart;
        });
    };
    // Rows stand apart by the blank above the first-column lines that open a band.
    std::vector<double> opening;
    for (size_t r = 1; r < rows.size(); ++r)
        if (!rows[r].empty() && band[r] >= 0 && band[r] != band[r - 1] && inFirstColumn(rows[r]))
            opening.push_back(SegmentExtent::top(segs, rows[r]) - SegmentExtent::bottom(segs, rows[r - 1]));
    const double rowGap = opening.empty() ? 0.0 : upperMedian(opening);
    // Bands of several lines each holding as many phrases: rows a frame encloses.
    std::map<int, std::set<size_t>> phrasesIn;
    for (size_t r = 0; r < rows.size(); ++r)
        if (band[r] >= 0)
            phrasesIn[band[r]].insert(rows[r].size());
    std::map<int, bool> uniform;
    for (const auto& [b, counts] : phrasesIn)
        uniform[b] = counts.size() == 1 && linesIn[b] >= settings.frameLines;
    // So are bands whose every line holds text under each phrase of the line above, however
    // the reading parts the phrases (small text, rows set at the line spacing): lists or a
    // wrapped cell leave the cells beside them empty somewhere.
    std::map<int, bool> filled;
    for (size_t r = 1; r < rows.size(); ++r) {
        if (band[r] < 0 || band[r] != band[r - 1])
            continue;
        const bool fills = std::all_of(rows[r - 1].begin(), rows[r - 1].end(), [&](size_t k) {
            return std::any_of(rows[r].begin(), rows[r].end(), [&](size_t i) {
                return segs[i].bbox.x < segs[k].bbox.maxX() && segs[k].bbox.x < segs[i].bbox.maxX();
            });
        });
        filled.try_emplace(band[r], true);
        filled[band[r]] = filled[band[r]] && fills;
    }
    for (auto& [b, full] : filled)
        uniform[b] = uniform[b] || (full && linesIn[b] >= settings.frameLines);
    std::vector<std::vector<size_t>> joined;
    const double reach = settings.align * h;
    // Over an empty corner while no line so far held text in the first column.
    bool corner = true;
    int count = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool stub = !rows[r].empty() && inFirstColumn(rows[r]);
        const bool sameBand = r > 0 && band[r] >= 0 && band[r] == band[r - 1] && linesIn[band[r]] <= settings.maxLines;
        // The line starts where one of the row's cells starts: an indented line under a
        // first cell is a row of its own (a description under its term).
        const bool aligned = sameBand && std::any_of(joined.back().begin(), joined.back().end(), [&](size_t k) {
            return std::abs(segs[k].bbox.x - startOf(segs, rows[r])) <= settings.align * h;
        });
        // A first cell wrapped too: its next line set at the line spacing under the last.
        const double gap = r > 0 ? SegmentExtent::top(segs, rows[r]) - SegmentExtent::bottom(segs, rows[r - 1]) : 0.0;
        const bool close = gap <= settings.lineGap * h && gap <= settings.rowGapShare * rowGap && !uniform[band[r]];
        // Where rules part no columns, a line without first-column text that stands as far
        // under the line above as rows do and holds text under several of the row's cells is
        // a row of its own, its first cell empty or spanning (a first line of each cell set
        // at the row spacing wraps nowhere).
        const bool ownRow = !grid && gap > settings.lineGap * h && startsUnder(segs, joined.back(), rows[r], reach) >= 2;
        const bool centred = sameBand && stub && centredFirstCell(segs, rows, band, r, joined.back(), inFirstColumn, reach);
        if (sameBand && ((!stub && parted && aligned && !ownRow) || (stub && parted && ((aligned && close) || centred)) ||
                         (!stub && grid && corner))) {
            joined.back().insert(joined.back().end(), rows[r].begin(), rows[r].end());
            ++count;
        } else {
            joined.push_back(rows[r]);
        }
        corner = corner && !stub;
    }
    rows = std::move(joined);
    return count;
}

int BandedRows::join(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                     const std::vector<double>& separators, bool grid)
{
    return join(segs, rows, h, separators, grid, Settings{});
}

}  // namespace VozudOzev
