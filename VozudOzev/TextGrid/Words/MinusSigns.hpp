#pragma once

#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>

namespace VozudOzev {

// The recogniser reads the minus sign (U+2212) as a hyphen. A minus is drawn as wide as
// a plus, about three quarters of the digits' height; a hyphen-minus is half that or less
// in every common face, proportional or monospace. A number's leading dash measured that
// wide is the minus it shows.
struct MinusSigns {
    struct Tuning {
        double minusFrom = 0.7;      // bar width over the digits' height from this: a minus
        double barThickness = 0.25;  // of the digits' height at most: a stroke, not a glyph
        double barLength = 1.5;      // times its own thickness at least: level, not a dot
        double glyphShare = 0.6;     // of the tallest glyph at least: a digit's height
        double padInHeights = 0.2;   // room round the cell's text box, for ink the box cuts

        static auto fields()
        {
            return std::to_array<PassField<Tuning>>({{"minusFrom", &Tuning::minusFrom},
                                                     {"barThickness", &Tuning::barThickness},
                                                     {"barLength", &Tuning::barLength},
                                                     {"glyphShare", &Tuning::glyphShare},
                                                     {"padInHeights", &Tuning::padInHeights}});
        }
    };

    // Gives the minus back to each cell that starts a number with a hyphen whose ink is a
    // minus's: the cell's first ink a level bar at the digits' middle, that wide. Returns
    // how many cells changed.
    static int restore(Table& table, const Image& image, const Tuning& tuning);
    static int restore(Table& table, const Image& image) { return restore(table, image, Tuning{}); }
};

}  // namespace VozudOzev
