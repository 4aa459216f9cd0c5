/*
 * Finds short drawn rules between a table's first two rows and merges the top-row text over each
 * one into a group label. The label becomes a single cell spanning the two or more adjacent
 * columns the rule covers. apply takes rule runs from RowSpans between the middles of rows 0 and
 * 1. It tests each run's width, the columns it covers, the label's pieces and their centring, then
 * swaps the pieces for the merged cell. The cells are resorted by row and column only when some
 * group merged.
 */
#include "VozudOzev/TextGrid/Grid/GroupRules.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace VozudOzev {

namespace {

// The columns whose band the run covers by the share at least, first to last.
std::vector<int> coveredColumns(const std::vector<TextGridEngine::Band>& columns, const BBox& extent,
                                const RowSpans::Run& run, double share)
{
    // Each column band is first clipped to the table's extent, and the run must cover the share of
    // that clipped width. For example, with a band clipped to 100..200, a run over 120..220 and a
    // share of 0.5, the run covers 80, which is at least 50, so the column is kept. A run that
    // misses the band entirely gives a negative cover and is never kept.
    std::vector<int> out;
    for (size_t c = 0; c < columns.size(); ++c) {
        const double lo = std::max(columns[c].lo, extent.x);
        const double hi = std::min(columns[c].hi, extent.maxX());
        if (hi <= lo)
            continue;
        const double covered = std::min(hi, run.x1) - std::max(lo, run.x0);
        if (covered >= share * (hi - lo))
            out.push_back(static_cast<int>(c));
    }
    return out;
}

}  // namespace

int GroupRules::apply(Table& table, const std::vector<TextGridEngine::Band>& columns, const Image& image, double h,
                      const Settings& settings)
{
    // Needs three rows or more, a table box, one band per table column and a positive text height;
    // otherwise the table is left untouched and 0 returned.
    if (table.rows < 3 || !table.bbox || static_cast<int>(columns.size()) != table.cols || !(h > 0))
        return 0;
    const BBox extent = *table.bbox;
    // Between the middles of the first two rows.
    std::vector<double> top;
    std::vector<double> second;
    for (const Cell& c : table.cells) {
        // Only single-row cells mark the row middles, so a cell spanning down into the body cannot
        // move the band.
        if (!c.bbox || c.rowSpan != 1)
            continue;
        if (c.row == 0)
            top.push_back(c.bbox->midY());
        else if (c.row == 1)
            second.push_back(c.bbox->midY());
    }
    if (top.empty() || second.empty())
        return 0;
    // The rules are sought between the lowest middle of row 0 and the highest middle of row 1;
    // rows whose middles overlap leave no band and no groups.
    const double y0 = *std::max_element(top.begin(), top.end());
    const double y1 = *std::min_element(second.begin(), second.end());
    if (!(y1 > y0))
        return 0;
    const std::vector<RowSpans::Run> runs = RowSpans::ruleRuns(image, extent, y0, y1, settings.minRun * h);
    std::vector<std::pair<int, int>> groups;  // first column, count
    for (const RowSpans::Run& run : runs) {
        // A run this wide or wider parts the whole header from the body, so it is no group's rule.
        if (run.x1 - run.x0 >= settings.shortShare * extent.w)
            continue;
        const std::vector<int> cols = coveredColumns(columns, extent, run, settings.columnCover);
        // Coverage must reach two columns or more with no hole: covered columns 2, 3 and 4 pass,
        // while 2 and 4 alone fail (4 - 2 + 1 ≠ 2).
        if (cols.size() < 2 || cols.back() - cols.front() + 1 != static_cast<int>(cols.size()))
            continue;
        // The label: the top row's text over the rule, nothing of it beyond the rule.
        std::vector<size_t> label;
        bool clean = true;
        for (size_t i = 0; i < table.cells.size(); ++i) {
            const Cell& c = table.cells[i];
            if (c.row != 0 || !c.bbox)
                continue;
            // A top-row cell lying in the group's columns but with its middle off the rule means
            // other text shares those columns, so the rule is rejected.
            const bool over = c.bbox->midX() >= run.x0 && c.bbox->midX() <= run.x1;
            const bool inColumns = c.col <= cols.back() && c.col + c.colSpan - 1 >= cols.front();
            if (over)
                label.push_back(i);
            else if (inColumns)
                clean = false;
        }
        const double reach = settings.overhang * h;
        // Each piece must stay a single row and lie within overhang·h of the rule's ends.
        if (label.empty() || !clean || std::any_of(label.begin(), label.end(), [&](size_t i) {
                const Cell& c = table.cells[i];
                return c.rowSpan > 1 || c.bbox->x < run.x0 - reach || c.bbox->maxX() > run.x1 + reach;
            }))
            continue;
        // Pieces of one label parted at column edges come back as one, left to right.
        std::sort(label.begin(), label.end(),
                  [&](size_t a, size_t b) { return table.cells[a].bbox->x < table.cells[b].bbox->x; });
        // Labels a blank apart over one run are groups whose rules meet: none spans here.
        bool oneLabel = true;
        for (size_t k = 1; k < label.size(); ++k)
            oneLabel = oneLabel && table.cells[label[k]].bbox->x - table.cells[label[k - 1]].bbox->maxX() <=
                                       settings.wordGap * h;
        BBox whole = *table.cells[label.front()].bbox;
        for (size_t i : label)
            whole = whole.unite(*table.cells[i].bbox);
        // A group label stands centred over its rule; a rule under one header running on
        // past it parts the header from the body.
        const bool centred =
            std::abs(whole.midX() - 0.5 * (run.x0 + run.x1)) <= settings.offCentre * (run.x1 - run.x0);
        if (!oneLabel || !centred)
            continue;
        // The merged cell keeps the first piece's row and other fields. Its confidence is the
        // lowest of the pieces, with a missing one read as 1.0.
        Cell merged = table.cells[label.front()];
        for (size_t k = 1; k < label.size(); ++k) {
            const Cell& piece = table.cells[label[k]];
            merged.text += ' ' + piece.text;
            merged.bbox = merged.bbox->unite(*piece.bbox);
            if (piece.confidence)
                merged.confidence = std::min(merged.confidence.value_or(1.0), *piece.confidence);
        }
        // Erasing from the highest index down keeps the lower indices still to erase valid.
        std::sort(label.begin(), label.end(), std::greater<>());
        for (size_t i : label)
            table.cells.erase(table.cells.begin() + static_cast<std::ptrdiff_t>(i));
        merged.col = cols.front();
        merged.colSpan = static_cast<int>(cols.size());
        table.cells.push_back(merged);
        groups.push_back({cols.front(), static_cast<int>(cols.size())});
    }
    if (groups.empty())
        return 0;
    // The merged cells were appended at the end, so the row-then-column order is restored.
    std::sort(table.cells.begin(), table.cells.end(),
              [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    return static_cast<int>(groups.size());
}

// Runs apply with default Settings.
int GroupRules::apply(Table& table, const std::vector<TextGridEngine::Band>& columns, const Image& image, double h)
{
    return apply(table, columns, image, h, Settings{});
}

}  // namespace VozudOzev
