#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace VozudOzev {

// Documentation tables drawn with a border and cell spacing give every cell a box of its
// own: between two columns run two rules, the right side of one box and the left side of
// the next, apart by the spacing or, at a small scale, blurred into one line of two greys
// (boxes drawn inset: a light side beside a dark one). A program's grid draws one line.
struct BoxedCells {
    double contrast = 24;    // grey difference from the background that is a rule's ink
    double reach = 6;        // pixels either side of a separator its rules are looked for
    double minGap = 15;      // grey lighter than both rules that parts them
    double minStep = 40;     // grey difference between the two rules of a blurred pair
    double minWidth = 3;     // pixels of ink a blurred pair spans at least
    double minShare = 0.6;   // of the separators inside the table, doubled ones at least
    double minDoubled = 2;   // doubled separators at least

    static auto fields()
    {
        return std::to_array<PassField<BoxedCells>>({{"contrast", &BoxedCells::contrast},
                                                     {"reach", &BoxedCells::reach},
                                                     {"minGap", &BoxedCells::minGap},
                                                     {"minStep", &BoxedCells::minStep},
                                                     {"minWidth", &BoxedCells::minWidth},
                                                     {"minShare", &BoxedCells::minShare},
                                                     {"minDoubled", &BoxedCells::minDoubled}});
    }

    // Whether the column separator at x is two rules, in the median greys of the extent's
    // rows (the page's greys, width * height; background its most common grey).
    bool doubled(const std::vector<std::uint8_t>& grey, int width, int height, const BBox& extent, double x,
                 int background) const;
    // Whether the column separators show cells boxed each on their own.
    bool holds(const std::vector<std::uint8_t>& grey, int width, int height, const BBox& extent,
               const std::vector<double>& separators) const;
};

}  // namespace VozudOzev
