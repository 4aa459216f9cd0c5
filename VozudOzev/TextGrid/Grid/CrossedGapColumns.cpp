/*
 * Keeps the gaps SpannedGapColumns finds, with no limit on the rows that cross them, only where
 * enough rows start a cell in line just after the gap. gaps copies its own limits into
 * SpannedGapColumns' params and runs it. alignedAfter then counts, for each gap x, the rows that
 * resume after a wide blank close to the earliest such start.
 */
#include "VozudOzev/TextGrid/Grid/CrossedGapColumns.hpp"

#include <algorithm>
#include <limits>

namespace VozudOzev {

namespace {

// The rows whose first phrase after x starts within alignment of the earliest such start,
// a blank of minBlank or more after the row's text before x.
int alignedAfter(const std::vector<TextGridEngine::Row>& rows, double x, double h,
                 const CrossedGapColumns::Params& p)
{
    std::vector<double> starts;
    for (const TextGridEngine::Row& row : rows) {
        double before = -std::numeric_limits<double>::infinity();
        double start = std::numeric_limits<double>::infinity();
        for (const TextSegment& s : row) {
            if (s.bbox.x < x)
                before = std::max(before, s.bbox.maxX());
            else
                start = std::min(start, s.bbox.x);
        }
        // A row whose text before x runs over x is left out. A row with nothing before x counts,
        // since before stays at minus infinity and the blank is endless. A row with nothing after
        // x is left out.
        if (before < x && start - before >= p.minBlank * h && start < std::numeric_limits<double>::infinity())
            starts.push_back(start);
    }
    if (starts.empty())
        return 0;
    const double first = *std::min_element(starts.begin(), starts.end());
    // Counts the starts within alignment·h of the earliest one: with h = 10 and alignment 0.3,
    // starts at 100, 102 and 104 give 2.
    return static_cast<int>(
        std::count_if(starts.begin(), starts.end(), [&](double s) { return s - first <= p.alignment * h; }));
}

}  // namespace

std::vector<double> CrossedGapColumns::gaps(const std::vector<TextGridEngine::Row>& rows,
                                            const std::vector<TextGridEngine::Band>& columns, double minGap, double h,
                                            const Params& params)
{
    SpannedGapColumns::Params spanned;
    spanned.minBlank = params.minBlank;
    spanned.reach = params.reach;
    // An endless maxRows lifts SpannedGapColumns' cap on how many rows a gap may span, leaving the
    // alignment test to decide.
    spanned.maxRows = std::numeric_limits<double>::infinity();
    spanned.maxCrossing = params.maxCrossing;
    std::vector<double> found = SpannedGapColumns::gaps(rows, columns, minGap, h, spanned);
    std::erase_if(found, [&](double x) { return alignedAfter(rows, x, h, params) < params.minAligned; });
    return found;
}

}  // namespace VozudOzev
