#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>

#include <vector>

namespace VozudOzev {

// A dash set alone in a ruled cell, a pixel or two from the cell's rule, comes back with
// the rule in its box: "|—", "H", "L", "=", "-", and in a box as tall as the rule that
// runs through it anything ("+", "KH", "r"). The border passes then take it for a bar, or the cell reads a letter. The ink tells: one short level bar apart from the rule,
// at the middle of the word's height, is the dash ("-", "–" or "—" by its width).
struct LoneDashes {
    struct Tuning {
        double maxLetters = 3;    // a longer reading is more than a dash beside a rule
        double reach = 0.4;       // text heights the box is widened by on each side, for the bar's ends
        double minHeight = 0.6;   // text heights: a box this tall at least holds the line's middle
        double ruleHeight = 1.2;  // text heights: a box this tall with a rule through it, whatever was read
        double confidence = 0.5;  // a dash read from the ink is never surer than this

        static auto fields()
        {
            return std::to_array<PassField<Tuning>>({{"maxLetters", &Tuning::maxLetters},
                                                     {"reach", &Tuning::reach},
                                                     {"minHeight", &Tuning::minHeight},
                                                     {"ruleHeight", &Tuning::ruleHeight},
                                                     {"confidence", &Tuning::confidence}});
        }
    };

    // h is the median word height. Rewritten words are marked as such and their boxes
    // shrink to the bar. Returns how many words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, const Tuning& p);
};

}  // namespace VozudOzev
