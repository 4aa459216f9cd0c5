#include "VozudOzev/TextGrid/Grid/ColumnSpans.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace VozudOzev {

namespace {

// Whether a thin line stands at x (within two pixels) over most of the rows y0 to y1.
bool drawnAt(const std::vector<std::uint8_t>& grey, int width, int height, double x, double y0, double y1,
             const ColumnSpans::Params& params)
{
    const int from = std::clamp(static_cast<int>(std::floor(y0)), 0, height);
    const int to = std::clamp(static_cast<int>(std::ceil(y1)), 0, height);
    const int cx = static_cast<int>(std::lround(x));
    if (to <= from || cx < 1 || cx >= width - 1)
        return true;  // nothing to look at: take the rule as drawn, widen nothing
    int on = 0;
    for (int y = from; y < to; ++y) {
        const std::uint8_t* row = grey.data() + static_cast<size_t>(y) * width;
        bool line = false;
        for (int xi = std::max(cx - 2, 0); xi <= std::min(cx + 2, width - 1) && !line; ++xi) {
            // Darker than the lightest pixel within reach on each side, or lighter than the
            // darkest (the light rules of a dark theme).
            int lightLeft = 0, lightRight = 0, darkLeft = 255, darkRight = 255;
            for (int d = 1; d <= static_cast<int>(params.reach); ++d) {
                const int l = row[std::max(xi - d, 0)];
                const int r = row[std::min(xi + d, width - 1)];
                lightLeft = std::max(lightLeft, l);
                lightRight = std::max(lightRight, r);
                darkLeft = std::min(darkLeft, l);
                darkRight = std::min(darkRight, r);
            }
            const int v = row[xi];
            const int c = static_cast<int>(params.contrast);
            line = (v + c <= lightLeft && v + c <= lightRight) || (v >= darkLeft + c && v >= darkRight + c);
        }
        on += line ? 1 : 0;
    }
    return on >= params.drawnShare * (to - from);
}

}  // namespace

int ColumnSpans::apply(Table& table, const std::vector<TextGridEngine::Band>& columns, const std::vector<double>& rules,
                       const std::vector<std::uint8_t>& grey, int W, int H, double h, const Params& params)
{
    if (table.cols < 2 || static_cast<int>(columns.size()) != table.cols || rules.empty() || W < 3 || H < 1 ||
        grey.size() < static_cast<size_t>(W) * H)
        return 0;
    // Which cell covers each slot of the grid.
    std::vector<int> owner(static_cast<size_t>(table.rows) * table.cols, -1);
    auto slot = [&](int r, int c) -> int& { return owner[static_cast<size_t>(r) * table.cols + c]; };
    for (size_t i = 0; i < table.cells.size(); ++i) {
        const Cell& cell = table.cells[i];
        for (int r = cell.row; r < std::min(cell.row + cell.rowSpan, table.rows); ++r)
            for (int c = cell.col; c < std::min(cell.col + cell.colSpan, table.cols); ++c)
                if (r >= 0 && c >= 0)
                    slot(r, c) = static_cast<int>(i);
    }
    // The column rule at an edge between two columns, if one is drawn down the table there.
    auto ruleAt = [&](double edge) -> std::optional<double> {
        for (double x : rules)
            if (std::abs(x - edge) < params.ruleReach * h)
                return x;
        return std::nullopt;
    };
    auto free = [&](const Cell& cell, int c) {
        for (int r = cell.row; r < std::min(cell.row + cell.rowSpan, table.rows); ++r)
            if (slot(r, c) >= 0)
                return false;
        return true;
    };
    // A text kept whole across a rule's place (the recogniser parts phrases at rules drawn
    // through them) has the rule stop there; elsewhere the pixels beside the text tell.
    auto open = [&](const Cell& cell, double edge) {
        const std::optional<double> x = ruleAt(edge);
        if (!x)
            return false;
        const double inside = params.crossing * h;
        if (cell.bbox->x + inside < *x && *x < cell.bbox->maxX() - inside)
            return true;
        return !drawnAt(grey, W, H, *x, cell.bbox->y, cell.bbox->maxY(), params);
    };
    // A first column a few letters wide is a row header's numbers; the empty corner above
    // them is none of the header's.
    const bool narrowFirst = columns.front().hi - columns.front().lo < params.rowHeaderWidth * h;
    int widened = 0;
    for (size_t i = 0; i < table.cells.size(); ++i) {
        Cell& cell = table.cells[i];
        if (!cell.bbox || cell.text.empty() || cell.row < 0 || cell.col < 0)
            continue;
        bool changed = false;
        while (cell.col > (narrowFirst ? 1 : 0) && free(cell, cell.col - 1) && open(cell, columns[static_cast<size_t>(cell.col)].lo)) {
            --cell.col;
            ++cell.colSpan;
            changed = true;
        }
        while (cell.col + cell.colSpan < table.cols && free(cell, cell.col + cell.colSpan) &&
               open(cell, columns[static_cast<size_t>(cell.col + cell.colSpan - 1)].hi)) {
            ++cell.colSpan;
            changed = true;
        }
        if (!changed)
            continue;
        for (int r = cell.row; r < std::min(cell.row + cell.rowSpan, table.rows); ++r)
            for (int c = cell.col; c < cell.col + cell.colSpan; ++c)
                slot(r, c) = static_cast<int>(i);
        ++widened;
    }
    return widened;
}

}  // namespace VozudOzev
