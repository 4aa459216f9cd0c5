#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/GluedPlusMinus.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// The recogniser has no "±" in small text: it reads the sign between a value and its error
// ("94.0 ± 1.3") as "+", "4", "2" or "#". The ink tells them apart: a plus whose bar stands
// over a second bar as wide, the plus's stem above its bar and centred on it.
struct PlusMinusSigns {
    struct Tuning {
        double wideRow = 0.6;     // of the glyph's width a bar's row covers, at least
        double centred = 0.15;    // of the glyph's width the stem or the lower bar stands off the bar's middle, at most
        double sameBar = 0.8;     // of the upper bar's length the lower bar covers, at least
        double padBelow = 0.5;    // of the word's height searched under its box for the lower bar
        double maxWidth = 1.6;    // of the word's height a one-character word is wide, at most
        // Small print blends the stem into the page; a sign whose crisp strokes show it still
        // counts (GluedPlusMinus).
        GluedPlusMinus::Params crisp;

        static auto fields()
        {
            return std::to_array<PassField<Tuning>>({{"wideRow", &Tuning::wideRow},
                                                     {"centred", &Tuning::centred},
                                                     {"sameBar", &Tuning::sameBar},
                                                     {"padBelow", &Tuning::padBelow},
                                                     {"maxWidth", &Tuning::maxWidth}});
        }
    };

    // Whether the ink in and under the box is a plus-minus sign.
    static bool drawn(const Image& image, const BBox& box, const Tuning& tuning);

    // Each one-character word read for the sign ("+", "4", "2", "#") standing alone between
    // two numbers of its line whose ink is a plus-minus becomes "±"; its box goes into
    // `changed` (the cell is flagged). Returns how many words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, std::vector<BBox>& changed, const Tuning& tuning);
};

}  // namespace VozudOzev
