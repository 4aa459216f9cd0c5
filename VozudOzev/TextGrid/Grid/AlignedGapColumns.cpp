/*
 * Finds x positions where rows of phrases split into columns. sharedBlanks yields the blanks that
 * no row's word enters; gaps walks them left to right, gathers each row's words on either side,
 * and keeps a blank's middle when it beats every row's other word spaces, neither side reads the
 * same in all rows, and each side lines up on an edge.
 */
#include "VozudOzev/TextGrid/Grid/AlignedGapColumns.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace VozudOzev {

namespace {

using Row = TextGridEngine::Row;

// One row's words on one side of a blank; lo and hi start inverted so the first add sets them.
struct Side {
    double lo = std::numeric_limits<double>::max();   // leftmost start
    double hi = std::numeric_limits<double>::lowest();  // rightmost end
    std::string text;

    void add(const TextSegment& w)
    {
        lo = std::min(lo, w.bbox.x);
        hi = std::max(hi, w.bbox.maxX());
        text += w.text + ' ';
    }
};

// Range of one edge, lo or hi via the member pointer, over all rows; 0 means that edge lines up
// exactly.
double spread(const std::vector<Side>& sides, double Side::*edge)
{
    double lo = std::numeric_limits<double>::max();
    double hi = std::numeric_limits<double>::lowest();
    for (const Side& s : sides) {
        lo = std::min(lo, s.*edge);
        hi = std::max(hi, s.*edge);
    }
    return hi - lo;
}

bool allSame(const std::vector<Side>& sides)
{
    return std::all_of(sides.begin(), sides.end(), [&](const Side& s) { return s.text == sides.front().text; });
}

// The blanks, wide enough, that no word of any row stands in, between the text's ends.
std::vector<TextGridEngine::Band> sharedBlanks(const std::vector<std::vector<Row>>& rows, double minWidth)
{
    std::vector<TextGridEngine::Band> words;
    for (const std::vector<Row>& row : rows)
        for (const Row& phrase : row)
            for (const TextSegment& w : phrase)
                words.push_back({w.bbox.x, w.bbox.maxX()});
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.lo < b.lo; });
    std::vector<TextGridEngine::Band> blanks;
    if (words.empty())
        return blanks;
    // reach is the furthest end seen so far, so overlapping words merge: with [0,10], [5,20],
    // [30,40] and minWidth 5, only [20,30] is a blank.
    double reach = words.front().hi;
    for (const TextGridEngine::Band& w : words) {
        if (w.lo - reach >= minWidth)
            blanks.push_back({reach, w.lo});
        reach = std::max(reach, w.hi);
    }
    return blanks;
}

}  // namespace

std::vector<double> AlignedGapColumns::gaps(const std::vector<std::vector<Row>>& rows, double h, const Params& params)
{
    std::vector<double> out;
    if (static_cast<double>(rows.size()) < params.minRows)
        return out;
    const std::vector<TextGridEngine::Band> blanks = sharedBlanks(rows, params.minBlank * h);
    double from = std::numeric_limits<double>::lowest();
    for (size_t b = 0; b < blanks.size(); ++b) {
        const TextGridEngine::Band& blank = blanks[b];
        const double to = b + 1 < blanks.size() ? blanks[b + 1].lo : std::numeric_limits<double>::max();
        std::vector<Side> left(rows.size());
        std::vector<Side> right(rows.size());
        bool wider = true;  // in each row, wider than the other word spaces
        for (size_t r = 0; r < rows.size() && wider; ++r) {
            double widest = 0;
            for (const Row& phrase : rows[r])
                for (size_t i = 0; i < phrase.size(); ++i) {
                    const TextSegment& w = phrase[i];
                    if (w.bbox.maxX() <= blank.lo && w.bbox.x >= from)
                        left[r].add(w);
                    else if (w.bbox.x >= blank.hi && w.bbox.maxX() <= to)
                        right[r].add(w);
                    // Widest space between neighbouring words of a phrase, leaving out the one
                    // that crosses this blank.
                    if (i > 0 && !(phrase[i - 1].bbox.maxX() <= blank.lo && w.bbox.x >= blank.hi))
                        widest = std::max(widest, w.bbox.x - phrase[i - 1].bbox.maxX());
                }
            // A row with nothing on either side rejects the blank; with widest 6 and widerBy 2,
            // the gap between the sides must exceed 12.
            wider = !left[r].text.empty() && !right[r].text.empty() &&
                    right[r].lo - left[r].hi > params.widerBy * widest;
        }
        // A side identical in every row rejects the blank.
        if (!wider || allSame(left) || allSame(right))
            continue;
        const double tolerance = params.alignment * h;
        const bool leftEdge = spread(left, &Side::lo) <= tolerance || spread(left, &Side::hi) <= tolerance;
        const bool rightEdge = spread(right, &Side::lo) <= tolerance || spread(right, &Side::hi) <= tolerance;
        if (!leftEdge || !rightEdge)
            continue;
        // Later blanks take left-side words only from here on, so each column is measured apart
        // from the earlier ones.
        from = (blank.lo + blank.hi) / 2;
        out.push_back(from);
    }
    return out;
}

}  // namespace VozudOzev
