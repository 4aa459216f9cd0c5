#include "VozudOzev/TextGrid/Grid/MonospaceColumns.hpp"

#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>

namespace VozudOzev {

namespace {

// Whether a word runs over x: well into both sides, with ink at x itself.
bool runsOver(const TextSegment& s, double x, const Image& image, double pitch)
{
    if (!(s.bbox.x < x - 0.5 * pitch && s.bbox.maxX() > x + 0.5 * pitch))
        return false;
    if (image.empty())
        return false;
    const InkMask mask = InkMask::of(image, BBox{x - 0.3 * pitch, s.bbox.y, 0.6 * pitch, s.bbox.h});
    for (int y = 0; y < mask.height; ++y)
        if (mask.rowCount(y) > 0)
            return true;
    return false;
}

// Whether the word stands over text that other rows have in either of the two bands: a
// long value reaching into the gap between two columns, clear of both, parts nothing.
bool overRowsText(const TextSegment& s, size_t row, const std::vector<TextGridEngine::Row>& rows,
                  const TextGridEngine::Band& left, const TextGridEngine::Band& right)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r == row)
            continue;
        for (const TextSegment& o : rows[r]) {
            const double mid = o.bbox.midX();
            if (mid >= left.lo && mid < right.hi && o.bbox.x < s.bbox.maxX() && s.bbox.x < o.bbox.maxX())
                return true;
        }
    }
    return false;
}

// Of the rows tested, the share showing values either side of an edge that keeps it.
constexpr double keptEdgeShare = 0.75;

// Whether the row holds a value on each side of the edge, inside the two columns, and none
// reaching over it.
bool valuesApart(const TextGridEngine::Row& row, double edge, const TextGridEngine::Band& left,
                 const TextGridEngine::Band& right)
{
    bool l = false;
    bool r = false;
    for (const TextSegment& s : row) {
        if (s.bbox.x < edge && s.bbox.maxX() > edge)
            return false;
        l = l || (s.bbox.maxX() <= edge && s.bbox.midX() >= left.lo);
        r = r || (s.bbox.x >= edge && s.bbox.midX() < right.hi);
    }
    return l && r;
}

}  // namespace

std::vector<TextGridEngine::Band> MonospaceColumns::joinCrossed(const std::vector<TextGridEngine::Band>& columns,
                                                                const std::vector<TextGridEngine::Row>& rows,
                                                                const Image& image, double pitch, int& joined)
{
    if (columns.size() < 2 || rows.size() < 4 || !(pitch > 0))
        return columns;
    std::vector<TextGridEngine::Band> out{columns.front()};
    for (size_t c = 1; c < columns.size(); ++c) {
        const double edge = columns[c].lo;
        bool crossed = false;
        size_t apart = 0;  // rows with values either side of the edge and none over it
        for (size_t r = 1; r + 1 < rows.size(); ++r) {
            crossed = crossed || std::any_of(rows[r].begin(), rows[r].end(), [&](const TextSegment& s) {
                          return runsOver(s, edge, image, pitch) && overRowsText(s, r, rows, columns[c - 1], columns[c]);
                      });
            apart += valuesApart(rows[r], edge, columns[c - 1], columns[c]) ? 1 : 0;
        }
        // An edge that nearly every row shows stays, whatever a row or two run over it (a
        // note, or values the reading ran together).
        if (crossed && static_cast<double>(apart) < keptEdgeShare * static_cast<double>(rows.size() - 2)) {
            out.back().hi = columns[c].hi;
            ++joined;
        } else {
            out.push_back(columns[c]);
        }
    }
    return out;
}

}  // namespace VozudOzev
