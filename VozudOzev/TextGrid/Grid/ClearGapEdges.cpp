/*
 * Moves each inner column edge that a word straddles into a blank strip nearby. settled walks the
 * edges left to right and asks crossed whether any word runs over the edge. For such an edge,
 * clearBlank marks the inked pixels of the two neighbouring columns and returns the middle of the
 * qualifying blank nearest the edge. Each move also shifts the right column's lo, so the next
 * edge's search starts from the moved edge.
 */
#include "VozudOzev/TextGrid/Grid/ClearGapEdges.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace VozudOzev {

namespace {

using Band = TextGridEngine::Band;
using Row = TextGridEngine::Row;

// The middle of the blank that no text of the two columns around edge crosses, between
// their text and nearest to the edge, or nothing.
std::optional<double> clearBlank(const std::vector<const Row*>& rows, const Band& left, const Band& right, double edge,
                                 double minGap)
{
    // Pixels are counted from the whole pixel at or left of left.lo; an empty span, or one over a
    // million pixels, gives nothing.
    const double lo = std::floor(left.lo);
    const long long width = static_cast<long long>(std::ceil(right.hi) - lo);
    if (width <= 0 || width > 1'000'000)
        return std::nullopt;
    std::vector<bool> ink(static_cast<size_t>(width) + 1, false);
    for (const Row* r : rows)
        for (const TextSegment& s : *r) {
            // Only segments centred within the two columns count. Each marks its pixels
            // inclusively, so a word from 10.2 to 20.7 with lo 0 inks pixels 10 through 21.
            if (s.bbox.midX() < left.lo || s.bbox.midX() >= right.hi)
                continue;
            const long long from = std::max(static_cast<long long>(std::floor(s.bbox.x - lo)), 0LL);
            const long long to = std::min(static_cast<long long>(std::ceil(s.bbox.maxX() - lo)), width);
            for (long long k = from; k <= to; ++k)
                ink[static_cast<size_t>(k)] = true;
        }
    std::optional<double> best;
    long long k = 0;
    while (k <= width && !ink[static_cast<size_t>(k)])
        ++k;
    // Blanks between text, not before the first or after the last.
    while (k <= width) {
        while (k <= width && ink[static_cast<size_t>(k)])
            ++k;
        const long long start = k;
        while (k <= width && !ink[static_cast<size_t>(k)])
            ++k;
        // A blank that runs to the strip's end trails the text rather than standing between it, so
        // the scan stops there.
        if (k > width)
            break;
        if (static_cast<double>(k - start) < minGap)
            continue;
        // start is the blank's first pixel and k the next inked one, so a blank from 40 to 52 with
        // lo 100 has its middle at 146.
        const double mid = lo + 0.5 * static_cast<double>(start + k);
        if (!best || std::abs(mid - edge) < std::abs(*best - edge))
            best = mid;
    }
    return best;
}

bool crossed(const std::vector<const Row*>& rows, double edge)
{
    return std::any_of(rows.begin(), rows.end(), [&](const Row* r) {
        return std::any_of(r->begin(), r->end(), [&](const TextSegment& s) { return s.bbox.x < edge && edge < s.bbox.maxX(); });
    });
}

}  // namespace

std::vector<TextGridEngine::Band> ClearGapEdges::settled(const std::vector<Band>& columns, const std::vector<Row>& rows,
                                                         double minGap, int& moved)
{
    std::vector<Band> out = columns;
    const std::vector<const Row*> used = TextGridEngine::rowsOfGaps(rows);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const double edge = out[i].hi;
        if (!crossed(used, edge))
            continue;
        const std::optional<double> blank = clearBlank(used, out[i], out[i + 1], edge, minGap);
        // The blank must lie strictly inside the two columns' outer bounds, so both columns keep a
        // positive width after the move.
        if (!blank || *blank <= out[i].lo || *blank >= out[i + 1].hi)
            continue;
        out[i].hi = *blank;
        out[i + 1].lo = *blank;
        // moved is only ever increased, so the caller's count adds up over calls.
        ++moved;
    }
    return out;
}

}  // namespace VozudOzev
