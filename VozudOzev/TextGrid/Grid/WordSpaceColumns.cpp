#include "VozudOzev/TextGrid/Grid/WordSpaceColumns.hpp"

#include <algorithm>
#include <limits>

namespace VozudOzev {

namespace {

using Band = TextGridEngine::Band;
using Row = TextGridEngine::Row;

// Whether the edge between left and right is a word space inside the few rows that reach
// right: every row with text in right runs over the edge or stands a narrow blank after
// its text before it.
bool wordSpaceEdge(const Band& right, const std::vector<Row>& rows, double h, const WordSpaceColumns::Params& p)
{
    const double edge = right.lo;
    size_t holding = 0;
    size_t used = 0;
    for (const Row& row : rows) {
        if (row.empty())
            continue;
        ++used;
        bool inRight = false;
        bool crosses = false;
        double before = -std::numeric_limits<double>::infinity();  // end of the row's text left of the edge
        double after = std::numeric_limits<double>::infinity();    // start of its text right of it
        for (const TextSegment& s : row) {
            const double lo = s.bbox.x;
            const double hi = s.bbox.maxX();
            if (lo < right.hi && hi > right.lo)
                inRight = true;
            if (lo < edge && hi > edge)
                crosses = true;
            else if (hi <= edge)
                before = std::max(before, hi);
            else
                after = std::min(after, lo);
        }
        if (!inRight)
            continue;
        ++holding;
        if (crosses)
            continue;
        if (after - before >= p.narrowBlank * h)
            return false;
    }
    return holding > 0 && static_cast<double>(holding) <= p.maxShare * static_cast<double>(used);
}

}  // namespace

std::vector<Band> WordSpaceColumns::joined(const std::vector<Band>& columns, const std::vector<Row>& rows, double h,
                                           int& joined, const Params& params)
{
    std::vector<Band> out;
    for (const Band& b : columns) {
        if (!out.empty() && wordSpaceEdge(b, rows, h, params)) {
            out.back().hi = b.hi;
            ++joined;
            continue;
        }
        out.push_back(b);
    }
    return out;
}

}  // namespace VozudOzev
