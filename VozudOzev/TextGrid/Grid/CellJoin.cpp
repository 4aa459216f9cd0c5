/*
 * Merges cells for column joining: append folds one cell's text, box, confidence and flags into
 * another, and closeColumn renumbers the table once a column is empty.
 */
#include "VozudOzev/TextGrid/Grid/CellJoin.hpp"

#include <algorithm>

namespace VozudOzev::CellJoin {

void append(Cell& left, const Cell& right)
{
    left.text += " " + right.text;
    if (right.bbox)
        left.bbox = left.bbox ? left.bbox->unite(*right.bbox) : *right.bbox;
    if (right.confidence)
        left.confidence = left.confidence ? std::min(*left.confidence, *right.confidence) : *right.confidence;
    if (right.flags)
        for (CellFlag f : *right.flags)
            if (!left.has(f)) {
                if (!left.flags)
                    left.flags.emplace();
                left.flags->push_back(f);
            }
}

void closeColumn(Table& table, int col)
{
    for (Cell& c : table.cells) {
        // Closing column 2: a cell at column 3 moves to 2, and one at column 1 spanning 3 (columns
        // 1 to 3) drops to span 2.
        if (c.col > col)
            --c.col;
        else if (c.col + c.colSpan - 1 >= col)
            --c.colSpan;
    }
    --table.cols;
}

}  // namespace VozudOzev::CellJoin
