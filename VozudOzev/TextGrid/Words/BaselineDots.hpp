#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// Two or three dots alone in a cell ("..", a report's "not available") come back as a quote
// mark or a "u" at small sizes. The ink tells: separate specks, each about as wide as tall,
// side by side a text height under the top of the words beside them (on their baseline),
// where no quote mark stands.
struct BaselineDots {
    struct Tuning {
        double maxLetters = 3;    // a longer reading is a word, not a few dots
        double reach = 0.3;       // text heights the box is widened by on each side, for the whole specks
        double maxDot = 0.3;      // text heights: a dot is no taller or wider than this
        double maxSquash = 2;     // a dot's longer side over its shorter one (a quote's tick is longer)
        double maxGap = 1;        // text heights between two dots of one run
        double baseline = 0.25;   // text heights a dot's foot may stand off a text height under the neighbours' top
        double confidence = 0.5;  // dots read from the ink are never surer than this

        static auto fields()
        {
            return std::to_array<PassField<Tuning>>({{"maxLetters", &Tuning::maxLetters},
                                                     {"reach", &Tuning::reach},
                                                     {"maxDot", &Tuning::maxDot},
                                                     {"maxSquash", &Tuning::maxSquash},
                                                     {"maxGap", &Tuning::maxGap},
                                                     {"baseline", &Tuning::baseline},
                                                     {"confidence", &Tuning::confidence}});
        }
    };

    // h is the median word height. Rewritten words are marked as such, their boxes shrink to
    // the dots. Returns how many words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, const Tuning& p);
};

}  // namespace VozudOzev
