#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>

#include <vector>

namespace VozudOzev {

// A double rule (two lines a letter apart) leaves no room for text between its lines; the
// reading may still make letters of their ink ("II", "LÍ") on a line or two, which would
// stand as a column of their own. A narrow column between two rules looks the same to the
// geometry, so a word goes only when its ink is the lines' own.
struct DoubleRules {
    struct Params {
        double maxGap = 1.5;  // two rules at most this many text heights apart are one double rule
        double reach = 2;     // pixels a word reading the rules' ink may miss them by
        double maxLines = 2;  // lines such words stand on at most; more make a narrow column
        double overhang = 0.5;  // text heights such a word may stand out beyond the two lines
        double above = 0.5;     // text heights above and below the word a line's ink runs on
        double lineShare = 0.9;  // share of the word's rows a line's column inks ...
        double runShare = 0.5;   // ... and of the rows above or below it
        double letterInk = 2;    // ink pixels off the lines, inside the word, that make letters

        static auto fields()
        {
            return std::to_array<PassField<Params>>(
                {{"maxGap", &Params::maxGap},
                 {"reach", &Params::reach},
                 {"maxLines", &Params::maxLines},
                 {"overhang", &Params::overhang},
                 {"above", &Params::above},
                 {"lineShare", &Params::lineShare},
                 {"runShare", &Params::runShare},
                 {"letterInk", &Params::letterInk}});
        }
    };

    struct Removal {
        std::vector<BBox> removed;  // words taken out: their ink is the lines'
        std::vector<BBox> kept;     // words where the geometry says rule but the ink shows letters
    };

    // Takes out the words that reach from one line of a double rule to the other, where a
    // line or two hold such words and no ink inside them stands off the lines. rules are the
    // vertical rules' x, h the text height.
    static Removal removeInk(std::vector<OCRLine>& lines, const std::vector<double>& rules, double h,
                             const Image& image, const Params& params);

    // Whether the word's box holds ink off the vertical lines running through it and on
    // above and below it: letters, not the lines' ink.
    static bool lettersIn(const Image& image, const BBox& word, double h, const Params& params);
};

}  // namespace VozudOzev
