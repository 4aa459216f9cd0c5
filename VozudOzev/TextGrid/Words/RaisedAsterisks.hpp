#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// Asterisks after a number in small print ("1.58*", "0.8**") come back as quotes, a degree
// sign or nothing: a few pixels each, they blur into a blob. The ink tells: blobs after
// the last digit standing in the digits' upper half, about as wide as tall, inked at their
// middle where the arms cross (a degree sign's ring is blank there, a quote's ticks narrow).
struct RaisedAsterisks {
    struct Tuning : WordGlyphs::Look {
        double maxTail = 2;       // marks read after the digits, at most
        double top = 0.25;        // of the digits' height a mark's top stands below theirs, at most
        double foot = 0.6;        // of the digits' height from their top a mark's foot stands, at most
        double minAspect = 0.7;   // a mark's width over its height, at least
        double width = 0.5;       // of the digits' height an asterisk is wide
        double minDigit = 0.6;    // of the tallest glyph a digit is tall at least
        double confidence = 0.5;  // marks read from the ink are never surer than this

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"maxTail", &Tuning::maxTail},
                                                                  {"top", &Tuning::top},
                                                                  {"foot", &Tuning::foot},
                                                                  {"minAspect", &Tuning::minAspect},
                                                                  {"width", &Tuning::width},
                                                                  {"minDigit", &Tuning::minDigit},
                                                                  {"confidence", &Tuning::confidence}}));
        }
    };

    // The words of a number followed by marks (or none) whose ink shows raised asterisks,
    // given those asterisks; their boxes go to `changed` (the cells are flagged). `h` is the
    // text height. Returns how many words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                    const Tuning& p);
};

}  // namespace VozudOzev
