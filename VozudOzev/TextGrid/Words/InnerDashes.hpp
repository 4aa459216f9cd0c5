#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// A dash between digits ("97–2003", "0–9") is read as whichever dash the reading guessed.
// The ink tells: each level bar at the middle of the word's height, as wide as a digit or
// so, is an en dash; clearly narrower a hyphen, twice as wide an em dash. Only words of
// digits, dashes and marks are measured (their upright glyphs are the digits), and their
// dashes change only where the word shows as many bars as it has dashes.
struct InnerDashes {
    struct Tuning {
        double hyphenBelow = 0.85;  // a bar narrower than this many digit widths is a hyphen
        double enBelow = 1.6;       // one narrower than this an en dash, a wider one an em dash
        double maxThickness = 0.25; // text heights a bar is at most thick (2 px at least)
        double confidence = 0.5;    // a dash read from the ink is never surer than this
        double darkShare = 0.5;     // where a bar joins a digit, ink this dark is looked at alone

        static auto fields()
        {
            return std::to_array<PassField<Tuning>>({{"hyphenBelow", &Tuning::hyphenBelow},
                                                     {"enBelow", &Tuning::enBelow},
                                                     {"maxThickness", &Tuning::maxThickness},
                                                     {"confidence", &Tuning::confidence},
                                                     {"darkShare", &Tuning::darkShare}});
        }
    };

    // The dash a bar `width` px wide is beside digits `digitWidth` px wide.
    static std::string byWidth(double width, double digitWidth, const Tuning& p);

    // h is the median word height. Rewritten words are marked as such. Returns how many
    // words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, const Tuning& p);
};

}  // namespace VozudOzev
