#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// A colon or semicolon at a word's end read as the full stop or comma under it ("encoder:"
// read "encoder."): in italic or tight labels the upper dot touches the letter before it, so
// the reading sees one mark. The ink shows it: in the mark's own columns, page above the
// mark, then a speck as big as the mark's dot at the small letters' top, then page again up
// to the line above.
struct ColonDots {
    struct Tuning : WordGlyphs::Look {
        double maxMark = 0.35;   // of the tallest glyph the full stop is wide at most
        double baseline = 0.15;  // of the tallest glyph its foot stands off the letters' (1 px at least)
        double minSpeck = 0.6;   // of the mark's width the speck is tall at least ...
        double maxSpeck = 1.6;   // ... and at most, with one pixel of slack
        double cover = 0.75;     // of the mark's columns the speck inks
        double topReach = 0.15;  // of the tallest glyph the speck's top stands off the small letters'
        double confidence = 0.5; // a mark read from the ink is never surer than this

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"maxMark", &Tuning::maxMark},
                                                                  {"baseline", &Tuning::baseline},
                                                                  {"minSpeck", &Tuning::minSpeck},
                                                                  {"maxSpeck", &Tuning::maxSpeck},
                                                                  {"cover", &Tuning::cover},
                                                                  {"topReach", &Tuning::topReach},
                                                                  {"confidence", &Tuning::confidence}}));
        }
    };

    // The words ending in "." or "," whose ink shows a colon or semicolon read with it; their
    // boxes go to `changed` (the cells are flagged). `h` is the text height. Returns how many
    // words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                    const Tuning& p);
};

}  // namespace VozudOzev
