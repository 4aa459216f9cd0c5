#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// A point the reading left out of a number (".9%" read "9%", "63.3" read "633", "2.5*" read
// "25*", the range "4..7" read "4.7"), small print above all. The ink shows it: a round speck
// standing on the digits' baseline, before or between them, one glyph for each digit read and
// one speck for each point read besides. A comma reaches below the baseline and is left alone,
// as are words with other marks and specks after the last digit.
struct NumberPoints {
    struct Tuning : WordGlyphs::Look {
        double minDigit = 0.6;      // of the tallest glyph a digit is tall at least
        double maxDigitWidth = 0.9; // of the tallest glyph a digit is wide at most (wider: two run together)
        double runDigitWidth = 0.55; // of the tallest glyph each of digits run together is wide
        double maxPoint = 0.3;      // of the tallest glyph a point is tall and wide at most ...
        double minPoint = 0.12;     // ... and at least (minPointPixels at least): a faint speck is no point
        double minPointPixels = 2;
        // A thinner point (tiny print: a pixel or two) is taken with tinyClear pixels of page
        // between it and the digits on either side.
        double tinyPointPixels = 1;
        double tinyClear = 1;
        double maxSquash = 1.6;     // a point's longer side over its shorter one ...
        double gridSlack = 1;       // ... or pixels more than its shorter one (how a tiny point falls)
        double baseline = 0.12;     // of the tallest glyph a point's foot stands off the digits' (1 px at least)
        double maxLead = 0.5;       // of the tallest glyph a leading point stands before the first digit, at most
        double confidence = 0.5;    // a point read from the ink is never surer than this

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"minDigit", &Tuning::minDigit},
                                                                  {"maxDigitWidth", &Tuning::maxDigitWidth},
                                                                  {"runDigitWidth", &Tuning::runDigitWidth},
                                                                  {"maxPoint", &Tuning::maxPoint},
                                                                  {"minPoint", &Tuning::minPoint},
                                                                  {"minPointPixels", &Tuning::minPointPixels},
                                                                  {"tinyPointPixels", &Tuning::tinyPointPixels},
                                                                  {"tinyClear", &Tuning::tinyClear},
                                                                  {"maxSquash", &Tuning::maxSquash},
                                                                  {"gridSlack", &Tuning::gridSlack},
                                                                  {"baseline", &Tuning::baseline},
                                                                  {"maxLead", &Tuning::maxLead},
                                                                  {"confidence", &Tuning::confidence}}));
        }
    };

    // The words of digits and points (a "%" may follow) with the point their ink shows put in; their
    // boxes go to `changed` (the cells are flagged). `h` is the text height. Returns how many
    // words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                    const Tuning& p);
};

}  // namespace VozudOzev
