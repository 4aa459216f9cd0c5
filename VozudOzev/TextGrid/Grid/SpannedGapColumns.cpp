/*
 * Finds the x of column gaps that the shared gaps miss because some rows cross them with one cell
 * spanning two columns. Each wide blank between two phrases on one line of a row is tested against
 * every row of two phrases or more. A row leaves the blank clear, narrows it with a phrase ending
 * or starting inside it, or crosses it with one phrase covering it whole. The blank is kept, at
 * the middle of its narrowed span, only when nothing stands wholly inside it, crossing rows number
 * at most maxCrossing times the rest, and it stays at least minGap wide.
 */
#include "VozudOzev/TextGrid/Grid/SpannedGapColumns.hpp"

#include <algorithm>
#include <optional>

namespace VozudOzev {

namespace {

// Two boxes share a line when their vertical overlap reaches share of the shorter height: heights
// 10 and 20 with share 0.5 need 5 in common.
bool oneLine(const BBox& a, const BBox& b, double share)
{
    const double shared = std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y);
    return shared >= share * std::min(a.h, b.h);
}

// The phrase after own[k] on its line (own sorted by x), if any.
std::optional<size_t> nextOnLine(const std::vector<TextSegment>& own, size_t k, double share)
{
    // Takes the first phrase to the right that shares own[k]'s line; phrases on other lines of the
    // row, such as a wrapped second line, are passed over.
    for (size_t j = k + 1; j < own.size(); ++j)
        if (oneLine(own[k].bbox, own[j].bbox, share))
            return j;
    return std::nullopt;
}

}  // namespace

std::vector<double> SpannedGapColumns::gaps(const std::vector<TextGridEngine::Row>& rows,
                                            const std::vector<TextGridEngine::Band>& columns, double minGap, double h,
                                            const Params& params)
{
    std::vector<const TextGridEngine::Row*> used;
    for (const TextGridEngine::Row& row : rows)
        if (row.size() >= 2)
            used.push_back(&row);
    std::vector<double> found;
    // Past maxRows such rows no gap is sought: with the default 4, a fifth row of two phrases
    // gives none.
    if (static_cast<double>(used.size()) > params.maxRows)
        return found;
    for (const TextGridEngine::Row* row : used) {
        std::vector<TextSegment> own = *row;
        std::sort(own.begin(), own.end(), [](const TextSegment& a, const TextSegment& b) { return a.bbox.x < b.bbox.x; });
        for (size_t k = 0; k < own.size(); ++k) {
            const std::optional<size_t> next = nextOnLine(own, k, params.sameLine);
            if (!next)
                continue;
            const double left = own[k].bbox.maxX();
            const double right = own[*next].bbox.x;
            // With h = 10 and minBlank 2 the blank must be at least 20 wide.
            if (right - left < params.minBlank * h)
                continue;
            // lo and hi start at the blank's edges and only close in as other rows' phrases end or
            // start inside it.
            double lo = left, hi = right;
            int leaving = 0, crossing = 0;
            bool inside = false;
            for (const TextGridEngine::Row* other : used) {
                bool crossed = false;
                for (const TextSegment& s : *other) {
                    const double a = s.bbox.x, b = s.bbox.maxX();
                    if (b <= left || a >= right)
                        continue;
                    if (a <= left && b >= right) {
                        // Over the whole blank: a cell over both columns only when it reaches their text.
                        if (a > left - params.reach * h || b < right + params.reach * h)
                            inside = true;
                        crossed = true;
                    } else if (a <= left) {
                        lo = std::max(lo, b);
                    } else if (b >= right) {
                        hi = std::min(hi, a);
                    } else {
                        inside = true;
                    }
                }
                // The row the blank came from also counts here, as a row that leaves it.
                ++(crossed ? crossing : leaving);
            }
            if (inside || static_cast<double>(crossing) > params.maxCrossing * static_cast<double>(leaving) || hi - lo < minGap)
                continue;
            const double x = (lo + hi) / 2;
            // A column edge in the blank already parts it.
            const bool parted = std::any_of(columns.begin(), columns.end(), [&](const TextGridEngine::Band& c) {
                return (c.lo > lo && c.lo < hi) || (c.hi > lo && c.hi < hi);
            });
            // A blank over the same place found from another row already gave a gap, so it is not
            // added twice.
            const bool known = std::any_of(found.begin(), found.end(), [&](double f) { return f > lo && f < hi; });
            if (!parted && !known)
                found.push_back(x);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace VozudOzev
