#pragma once

// A 100 x 10 table of the size history benchmarks store many of; the seed keeps each apart.
#include "VozudOzev/Model/Table.hpp"

#include <string>

namespace Bench {

inline VozudOzev::Table historyTable(int seed)
{
    VozudOzev::Table t;
    t.rows = 100;
    t.cols = 10;
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.cols; ++c) {
            VozudOzev::Cell cell{r, c, 1, 1, "value " + std::to_string(seed * 1000 + r * 10 + c)};
            cell.confidence = 0.93;
            cell.bbox = VozudOzev::BBox{c * 80.0, r * 20.0, 78, 18};
            t.cells.push_back(cell);
        }
    return t;
}

}  // namespace Bench
