#include "VozudOzev/TextGrid/Grid/WordSpaceColumns.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VozudOzev {

namespace {

using Band = TextGridEngine::Band;
using Row = TextGridEngine::Row;

bool oneLine(const BBox& a, const BBox& b, double share)
{
    return std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y) >= share * std::min(a.h, b.h);
}

// The widest blank between two words of one line, both in [lo, hi); 0 when there is none.
double widestWordSpace(std::vector<TextSegment> words, double lo, double hi, double sameLine)
{
    std::erase_if(words, [&](const TextSegment& w) { return w.bbox.x < lo || w.bbox.maxX() > hi; });
    std::sort(words.begin(), words.end(), [](const TextSegment& a, const TextSegment& b) { return a.bbox.x < b.bbox.x; });
    double widest = 0;
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j)
            if (oneLine(words[i].bbox, words[j].bbox, sameLine)) {
                widest = std::max(widest, words[j].bbox.x - words[i].bbox.maxX());
                break;
            }
    return widest;
}

// Whether the edge between left and right is a word space inside the few rows that reach
// right: every row with text in right runs over the edge or stands a narrow blank after
// its text before it, no wider than the word spaces there allow.
bool wordSpaceEdge(const Band& left, const Band& right, const std::vector<Row>& rows,
                   const std::vector<std::vector<TextSegment>>& words, double h, const WordSpaceColumns::Params& p)
{
    const double edge = right.lo;
    size_t holding = 0;
    size_t used = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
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
        const double space = r < words.size() ? widestWordSpace(words[r], left.lo, edge, p.sameLine) : 0;
        if (space > 0 && after - before > p.widerBy * space)
            return false;
    }
    return holding > 0 && static_cast<double>(holding) <= p.maxShare * static_cast<double>(used);
}

// Whether every row with text both sides of the edge leaves there a blank no wider than the
// word spaces of its own text right of it (a code line's single spaces): no row shows a gap
// the text beside it does not show too.
bool spacedAsItsText(const Band& right, const std::vector<Row>& rows, const std::vector<std::vector<TextSegment>>& words,
                     double h, const WordSpaceColumns::Params& p)
{
    const double edge = right.lo;
    size_t spaced = 0;
    for (size_t r = 0; r < rows.size() && r < words.size(); ++r) {
        double before = -std::numeric_limits<double>::infinity();
        double after = std::numeric_limits<double>::infinity();
        bool crosses = false;
        for (const TextSegment& s : rows[r]) {
            if (s.bbox.x < edge && s.bbox.maxX() > edge)
                crosses = true;
            else if (s.bbox.maxX() <= edge)
                before = std::max(before, s.bbox.maxX());
            else if (s.bbox.x < right.hi)
                after = std::min(after, s.bbox.x);
        }
        if (crosses || !std::isfinite(before) || !std::isfinite(after))
            continue;
        const double blank = after - before;
        if (blank >= p.narrowBlank * h || blank > widestWordSpace(words[r], edge, right.hi, p.sameLine))
            return false;
        ++spaced;
    }
    return static_cast<double>(spaced) >= p.minSpacedRows;
}

}  // namespace

std::vector<Band> WordSpaceColumns::joined(const std::vector<Band>& columns, const std::vector<Row>& rows,
                                           const std::vector<std::vector<TextSegment>>& words, double h, int& joined,
                                           const Params& params)
{
    std::vector<Band> out;
    for (const Band& b : columns) {
        if (!out.empty() &&
            (wordSpaceEdge(out.back(), b, rows, words, h, params) || spacedAsItsText(b, rows, words, h, params))) {
            out.back().hi = b.hi;
            ++joined;
            continue;
        }
        out.push_back(b);
    }
    return out;
}

}  // namespace VozudOzev
