/*
 * Finds where a phrase running across column edges should be cut into cells, and checks whether
 * such cuts look like label boundaries. commonStarts finds, per column, a left edge that many
 * rows' cells start at. cuts first tries each crossed column's text start and then that common
 * start to find the word that begins the column. colonLabels and shortLabels test a set of cuts.
 * Tolerances scale with the text height h through params.alignment.
 */
#include "VozudOzev/TextGrid/Grid/ColumnStartWords.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VozudOzev {

namespace {

// The word after which the phrase starts a cell at `lo`: the first after a blank clear of the
// column before (whose text ends at `before`) starting there.
std::optional<size_t> cutAt(const std::vector<TextSegment>& words, double lo, double before, double tolerance)
{
    for (size_t k = 1; k < words.size(); ++k) {
        const BBox& prev = words[k - 1].bbox;
        const BBox& word = words[k].bbox;
        // A pair qualifies only if the words do not overlap, the earlier one ends no more than
        // tolerance past lo, and the later one does not start inside the previous column's text.
        // With lo 200, before 150 and tolerance 3, a word ending at 160 followed by one starting
        // at 198 gives the cut.
        if (prev.maxX() > word.x || prev.maxX() > lo + tolerance || word.x < before - tolerance)
            continue;
        if (std::abs(word.x - lo) <= tolerance)
            return k;
    }
    return std::nullopt;
}

// The edge most of `edges` stand within `tolerance` of, and how many do.
std::pair<double, size_t> mostInLine(const std::vector<double>& edges, double tolerance)
{
    std::pair<double, size_t> best{0, 0};
    for (double x : edges) {
        // Every edge is tried as a centre and counts itself, so an empty list gives {0, 0} and
        // ties keep the earliest edge.
        const auto near = static_cast<size_t>(
            std::count_if(edges.begin(), edges.end(), [&](double y) { return std::abs(y - x) <= tolerance; }));
        if (near > best.second)
            best = {x, near};
    }
    return best;
}

}  // namespace

std::vector<std::optional<double>> ColumnStartWords::commonStarts(const std::vector<TextGridEngine::Row>& rows,
                                                                  const std::vector<Band>& columns, double h,
                                                                  const Params& params)
{
    const double tolerance = params.alignment * h;
    std::vector<std::optional<double>> out(columns.size());
    for (size_t k = 0; k < columns.size(); ++k) {
        std::vector<double> starts;
        std::vector<double> ends;
        for (const TextGridEngine::Row& row : rows) {
            std::optional<Band> cell;
            // A row's cell in the column is the hull of the segments whose left edge lies in its
            // band.
            for (const TextSegment& s : row)
                if (s.bbox.x >= columns[k].lo && s.bbox.x < columns[k].hi)
                    cell = cell ? Band{std::min(cell->lo, s.bbox.x), std::max(cell->hi, s.bbox.maxX())}
                                : Band{s.bbox.x, s.bbox.maxX()};
            if (cell) {
                starts.push_back(cell->lo);
                ends.push_back(cell->hi);
            }
        }
        const auto [start, inLine] = mostInLine(starts, tolerance);
        // Cells ending in line as often are set flush right or all of a width: their starts tell nothing.
        if (static_cast<double>(inLine) < params.minRows ||
            static_cast<double>(inLine) < params.startShare * static_cast<double>(starts.size()) ||
            inLine <= mostInLine(ends, tolerance).second)
            continue;
        out[k] = start;
    }
    return out;
}

std::vector<size_t> ColumnStartWords::cuts(const std::vector<TextSegment>& words, const std::vector<Band>& columns,
                                           const std::vector<std::optional<Band>>& text,
                                           const std::vector<std::optional<double>>& starts, double h,
                                           const Params& params)
{
    if (words.size() < 2 || columns.size() < 2 || text.size() != columns.size() || !(h > 0))
        return {};
    // The phrase's extent assumes the words are in left-to-right order.
    const double left = words.front().bbox.x;
    const double right = words.back().bbox.maxX();
    const double tolerance = params.alignment * h;
    std::vector<size_t> out;
    for (size_t c = 0; c + 1 < columns.size(); ++c) {
        // The edge between columns c and c + 1, where the phrase runs over it.
        const double edge = columns[c].hi;
        if (!(left < edge && edge < right))
            continue;
        // A crossed edge without text on both sides, or without a start word found, drops every
        // cut of the phrase.
        if (!text[c] || !text[c + 1])
            return {};
        std::optional<size_t> cut = cutAt(words, text[c + 1]->lo, text[c]->hi, tolerance);
        if (!cut && c + 1 < starts.size() && starts[c + 1])
            cut = cutAt(words, *starts[c + 1], text[c]->hi, tolerance);
        if (!cut)
            return {};
        // Cuts stay strictly increasing; two edges that resolve to the same word give one cut.
        if (out.empty() || out.back() < *cut)
            out.push_back(*cut);
    }
    return out;
}

bool ColumnStartWords::colonLabels(const std::vector<TextSegment>& words, const std::vector<size_t>& cuts,
                                   const std::vector<std::vector<TextSegment>>& others, const std::vector<Band>& columns,
                                   const Params& params)
{
    const auto endsInColon = [](const std::string& t) { return !t.empty() && t.back() == ':'; };
    for (size_t k : cuts) {
        // Each cut needs the word before it to end in a colon; an empty cut list passes.
        if (k == 0 || k >= words.size() || !endsInColon(words[k - 1].text))
            return false;
        const double x = words[k - 1].bbox.midX();
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const Band& c) { return c.lo <= x && x < c.hi; });
        if (column == columns.end())
            return false;
        size_t cells = 0;
        size_t colons = 0;
        for (const std::vector<TextSegment>& row : others) {
            const TextSegment* last = nullptr;
            // In each other row, the word starting furthest right among those centred in the
            // column stands for that row's cell.
            for (const TextSegment& s : row)
                if (column->lo <= s.bbox.midX() && s.bbox.midX() < column->hi && (!last || s.bbox.x > last->bbox.x))
                    last = &s;
            if (last) {
                ++cells;
                colons += endsInColon(last->text) ? 1 : 0;
            }
        }
        if (static_cast<double>(colons) < params.minRows ||
            static_cast<double>(colons) < params.colonShare * static_cast<double>(cells))
            return false;
    }
    return true;
}

bool ColumnStartWords::shortLabels(const std::vector<TextSegment>& words, const std::vector<size_t>& cuts,
                                   const Params& params)
{
    size_t from = 0;
    for (size_t k = 0; k <= cuts.size(); ++k) {
        // Pieces run between successive cuts, the last one to the end. A cut of 0 or a repeated
        // cut makes an empty piece and fails. With 5 words, cuts {2} and labelWords 3, the pieces
        // of 2 and 3 words pass.
        const size_t to = k < cuts.size() ? cuts[k] : words.size();
        if (to <= from || static_cast<double>(to - from) > params.labelWords)
            return false;
        from = to;
    }
    return true;
}

}  // namespace VozudOzev
