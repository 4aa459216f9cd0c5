#pragma once

// A table of amounts under a header row, as a capture of a report gives.
#include "VozudOzev/Model/Table.hpp"

#include <string>

namespace Bench {

inline VozudOzev::Table sampleTable(int rows, int cols)
{
    VozudOzev::Table t;
    t.rows = rows;
    t.cols = cols;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            VozudOzev::Cell cell;
            cell.row = r;
            cell.col = c;
            cell.confidence = 0.97;
            cell.header = r == 0;
            cell.text = r == 0 ? "Column " + std::to_string(c) : std::to_string(r * 1000 + c * 7) + ".50";
            t.cells.push_back(cell);
        }
    return t;
}

}  // namespace Bench
