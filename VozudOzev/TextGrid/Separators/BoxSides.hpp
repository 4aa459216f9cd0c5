#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace VozudOzev {

// Where every cell is a box of its own, a cell spanning columns has no side between them:
// the column's rule stands only in the rows whose boxes draw it, too short to count as a
// rule down the table. A side runs a row's whole height, from the rule above the row to
// the rule under it; a letter's stem stops short of the padding.
struct BoxSides {
    double contrast = 24;    // grey difference from the background that is a side's ink
    double minBand = 1;      // text heights: a row between two rules is at least as tall
    double inset = 3;        // pixels inside each row rule the side is looked at from
    double drawnShare = 0.95;  // of the row's pixel rows, the share a side covers
    double maxThickness = 3;   // widest side in pixels
    double pairGap = 6;      // pixels: sides this close (two boxes' sides) are one separator

    static auto fields()
    {
        return std::to_array<PassField<BoxSides>>({{"contrast", &BoxSides::contrast},
                                                   {"minBand", &BoxSides::minBand},
                                                   {"inset", &BoxSides::inset},
                                                   {"drawnShare", &BoxSides::drawnShare},
                                                   {"maxThickness", &BoxSides::maxThickness},
                                                   {"pairGap", &BoxSides::pairGap}});
    }

    // x of the box sides standing between two of the row rules (y, ascending) over the
    // extent's width, in the page's greys (width * height); h is the text height.
    std::vector<double> columns(const std::vector<std::uint8_t>& grey, int width, int height, const BBox& extent,
                                const std::vector<double>& rowRules, double h) const;
};

}  // namespace VozudOzev
