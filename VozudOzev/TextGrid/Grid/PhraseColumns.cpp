/*
 * Finds columns that hold only the wide-spaced tail of a phrase in a row or two, and merges their
 * texts into the column on the left. join walks the columns from the right and asks trailsPhrase
 * about each one. joinInto then appends each text to its left cell through CellJoin and drops the
 * column's cells.
 */
#include "VozudOzev/TextGrid/Grid/PhraseColumns.hpp"
#include "VozudOzev/TextGrid/Grid/CellJoin.hpp"

#include <algorithm>

namespace VozudOzev {

namespace {

Cell* anchoredAt(Table& table, int row, int col)
{
    for (Cell& c : table.cells)
        if (c.row == row && c.col == col && !c.text.empty())
            return &c;
    return nullptr;
}

// Counts cells with text rather than distinct rows, so a spanning cell counts once, at its anchor.
int filledRows(const Table& table, int col)
{
    int n = 0;
    for (const Cell& c : table.cells)
        n += c.col == col && !c.text.empty();
    return n;
}

// Sorting and then unique leave distinct rows, so two texts in one row count once.
int textRows(const Table& table)
{
    std::vector<int> rows;
    for (const Cell& c : table.cells)
        if (!c.text.empty())
            rows.push_back(c.row);
    std::sort(rows.begin(), rows.end());
    return static_cast<int>(std::unique(rows.begin(), rows.end()) - rows.begin());
}

bool ruledBetween(const std::vector<double>& vertical, double from, double to)
{
    return std::any_of(vertical.begin(), vertical.end(), [&](double x) { return x > from && x < to; });
}

bool oneLine(const BBox& a, const BBox& b, double share)
{
    return std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y) >= share * std::min(a.h, b.h);
}

// The widest blank between two words of one line inside the cell's box; 0 when there is none.
double widestWordSpace(const BBox& cell, const std::vector<BBox>& words, double sameLine)
{
    std::vector<BBox> in;
    for (const BBox& w : words)
        if (cell.contains(w.midX(), w.midY()))
            in.push_back(w);
    // Sorted by x, each word is paired only with the first later word on its line, so only
    // neighbours' gaps count; overlapping words give negative gaps that the 0 start ignores.
    std::sort(in.begin(), in.end(), [](const BBox& a, const BBox& b) { return a.x < b.x; });
    double widest = 0;
    for (size_t i = 0; i < in.size(); ++i)
        for (size_t j = i + 1; j < in.size(); ++j)
            if (oneLine(in[i], in[j], sameLine)) {
                widest = std::max(widest, in[j].x - in[i].maxX());
                break;
            }
    return widest;
}

bool trailsPhrase(Table& table, int col, const std::vector<double>& vertical, const std::vector<BBox>& words,
                  double wordHeight, const PhraseColumns& p)
{
    const int own = filledRows(table, col);
    // With maxRows 2 and rowShare 0.34, a table of 10 text rows lets 1 or 2 filled cells pass; one
    // of 5 text rows needs own below 1.7, so 1.
    if (own == 0 || own > p.maxRows || own >= p.rowShare * textRows(table))
        return false;
    for (const Cell& c : table.cells) {
        // Cells spanning it from the left (a longer line's phrase) only lose a column.
        if (c.col != col || c.text.empty())
            continue;
        // A header of its own, or a cell spanning on from it, makes it a column.
        if (c.row == 0 || c.colSpan != 1 || c.rowSpan != 1 || !c.bbox)
            return false;
        const Cell* left = anchoredAt(table, c.row, col - 1);
        if (!left || !left->bbox || left->colSpan != 1 || left->rowSpan != 1)
            return false;
        const double gap = c.bbox->x - left->bbox->maxX();
        // With wordHeight 10 and reach 1.6, a text must start within 16 px of its left neighbour's
        // end.
        if (gap > p.reach * wordHeight || ruledBetween(vertical, left->bbox->maxX(), c.bbox->x))
            return false;
        const double space = widestWordSpace(*left->bbox, words, p.sameLine);
        // A widest space of 4 px and widerBy 2.5 allow a gap up to 10 px; no words in the cell
        // skip this test.
        if (space > 0 && gap > p.widerBy * space)
            return false;
    }
    return true;
}

void joinInto(Table& table, int col)
{
    for (Cell& c : table.cells) {
        if (c.col != col || c.text.empty())
            continue;
        Cell* left = anchoredAt(table, c.row, col - 1);
        // left is not null here, because trailsPhrase rejected any text cell without a left
        // anchor.
        CellJoin::append(*left, c);
    }
    std::erase_if(table.cells, [&](const Cell& c) { return c.col == col; });
    CellJoin::closeColumn(table, col);
}

}  // namespace

int PhraseColumns::join(Table& table, const std::vector<double>& vertical, const std::vector<BBox>& words,
                        double wordHeight, const PhraseColumns& p)
{
    int joined = 0;
    // Column 0 has no left neighbour, and the cols > 2 test is rechecked on each pass.
    for (int col = table.cols - 1; col >= 1 && table.cols > 2; --col)
        if (trailsPhrase(table, col, vertical, words, wordHeight, p)) {
            joinInto(table, col);
            ++joined;
        }
    return joined;
}

}  // namespace VozudOzev
