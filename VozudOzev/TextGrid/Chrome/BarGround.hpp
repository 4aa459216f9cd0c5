#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/Model/Table.hpp"

#include <cstdint>
#include <vector>

namespace VozudOzev {

// A program draws its column-letter bar and row-number column on a ground of their own
// (filled sections); a table printed in a page that names its columns and rows the same way
// draws them on the ground of its cells. Only the first are chrome.
struct BarGround {
    struct Params {
        int sameGrey = 3;  // grey levels apart two grounds may stand and be one
    };

    // Whether the cells of the first row (firstRow; the first column otherwise) stand on a
    // ground other than the other cells' (the commonest grey inside their boxes) on the
    // grey page `width` pixels wide. True when either has no box to measure.
    static bool apart(const std::vector<std::uint8_t>& grey, int width, int height, const Table& table, bool firstRow,
                      const Params& params);

    // Whether the boxes of `bar` stand on a ground other than the boxes of `body` (the
    // commonest grey inside each set). True when either set has nothing to measure.
    static bool apart(const std::vector<std::uint8_t>& grey, int width, int height, const std::vector<BBox>& bar,
                      const std::vector<BBox>& body, const Params& params);
};

}  // namespace VozudOzev
