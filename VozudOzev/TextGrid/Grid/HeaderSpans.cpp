#include "VozudOzev/TextGrid/Grid/HeaderSpans.hpp"

#include <algorithm>

namespace VozudOzev {

namespace {

bool holdsText(const Cell& c)
{
    return std::any_of(c.text.begin(), c.text.end(), [](char ch) { return ch != ' '; });
}

}  // namespace

int HeaderSpans::apply(Table& table, double headerRule)
{
    // The header: the leading rows whose text all stands above the rule, below which the
    // table goes on.
    std::vector<bool> above(static_cast<size_t>(std::max(0, table.rows)), true);
    std::vector<bool> texted(above.size(), false);
    for (const Cell& c : table.cells) {
        if (c.row < 0 || c.row >= table.rows || !holdsText(c))
            continue;
        texted[static_cast<size_t>(c.row)] = true;
        if (!c.bbox || c.bbox->maxY() > headerRule)
            above[static_cast<size_t>(c.row)] = false;
    }
    int headerRows = 0;
    while (headerRows < table.rows && above[static_cast<size_t>(headerRows)] && texted[static_cast<size_t>(headerRows)])
        ++headerRows;
    if (headerRows < 2 || headerRows >= table.rows)
        return 0;
    const int last = headerRows - 1;
    // A cell, with text or without, anchored above the header's last row over one of the
    // columns first to first + n.
    auto coveredAbove = [&](int first, int n) {
        return std::any_of(table.cells.begin(), table.cells.end(), [&](const Cell& o) {
            return o.row < last && o.col < first + n && first < o.col + std::max(1, o.colSpan);
        });
    };
    int count = 0;
    for (Cell& cell : table.cells) {
        if (cell.row != last || cell.col != 0 || cell.rowSpan != 1 || !holdsText(cell) ||
            coveredAbove(cell.col, std::max(1, cell.colSpan)))
            continue;
        cell.row = 0;
        cell.rowSpan = headerRows;
        ++count;
    }
    return count;
}

}  // namespace VozudOzev
