#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// A glyph drawn as one upright stem standing apart in a value ("I:97", "V:0, I:1") is read
// "I", "l" or "1" from cell to cell, though every cell draws the same picture: the reading
// has no letters round it to lean on. The digit one is known where it stands beside other
// digits ("179"): where the page shows such ones and none is drawn like the stem, the stem is
// no digit, and the letter most of its pictures were read as stands for all of them. A stem
// drawn like the digit keeps its reading.
struct StemGlyphs {
    struct Tuning : WordGlyphs::Look {
        double maxDifference = 0.15;      // share of the ink two pictures may differ by and be one glyph
        double maxLocalDifference = 0.3;  // ... and within the glyph's width
        double maxSizeDifference = 1;     // px two glyphs' boxes may differ by either way
        double margin = 1;                // px of page round a glyph's ink when pictures are compared
        double minReadings = 2;           // of a letter for it to stand for its picture's other readings
        double confidence = 0.5;          // a glyph given another reading here is never surer than this

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"maxDifference", &Tuning::maxDifference},
                                                                  {"maxLocalDifference", &Tuning::maxLocalDifference},
                                                                  {"maxSizeDifference", &Tuning::maxSizeDifference},
                                                                  {"margin", &Tuning::margin},
                                                                  {"minReadings", &Tuning::minReadings},
                                                                  {"confidence", &Tuning::confidence}}));
        }
    };

    // The lines with the stem glyphs standing apart read as their picture's reading; the
    // rewritten words' boxes go to `changed` (the cells are flagged). `h` is the text height.
    // Returns how many words changed.
    static int agree(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                     const Tuning& tuning);
};

}  // namespace VozudOzev
