#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>

#include <vector>

namespace VozudOzev {

// A double rule (two lines a letter apart) leaves no room for text between its lines; the
// reading may still make letters of their ink ("II", "LÍ") on a line or two, which would
// stand as a column of their own.
struct DoubleRules {
    struct Params {
        double maxGap = 1.5;  // two rules at most this many text heights apart are one double rule
        double reach = 2;     // pixels a word reading the rules' ink may miss them by
        double maxLines = 2;  // lines such words stand on at most; more make a narrow column
        double overhang = 0.5;  // text heights such a word may stand out beyond the two lines

        static auto fields()
        {
            return std::to_array<PassField<Params>>(
                {{"maxGap", &Params::maxGap},
                 {"reach", &Params::reach},
                 {"maxLines", &Params::maxLines},
                 {"overhang", &Params::overhang}});
        }
    };

    // Takes out the words that reach from one line of a double rule to the other, where a
    // line or two hold such words; their boxes go to removed. rules are the vertical rules' x, h the text height.
    static int removeInk(std::vector<OCRLine>& lines, const std::vector<double>& rules, double h,
                         std::vector<BBox>& removed, const Params& params);
};

}  // namespace VozudOzev
