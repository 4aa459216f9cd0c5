#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// A comma read as a full stop ("V:62, I:146" read "V:62. I:146", "4,294,950,911" read
// "4.294,950,911"): in small print the reading sees a speck. The ink shows the comma: its
// tail reaches below the baseline of the glyphs beside it (in the smallest print only as a
// grey a pixel or two deep), where a full stop stands on it. No tail proves nothing (a
// faint one may not show), so a comma is never read as a full stop here. Marks ending a word and separators
// between digits are looked at; an ellipsis is left alone.
struct CommaTails {
    struct Tuning : WordGlyphs::Look {
        double maxMark = 0.35;   // of the tallest glyph a mark is wide at most ...
        double maxTall = 0.55;   // ... and tall at most
        double tailRows = 0.3;   // of the tallest glyph, the rows under the baseline a tail is looked for in
        double tailInk = 0.25;   // of a glyph's strongest ink, what a row under the baseline holds to be ink
        // Of the tallest glyph, the rows a comma's tail reaches under the baseline more than the
        // letters beside it do (one row at least); a full stop reaches no further than they do.
        double minTail = 0.1;
        double confidence = 0.5; // a mark read from the ink is never surer than this

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"maxMark", &Tuning::maxMark},
                                                                  {"maxTall", &Tuning::maxTall},
                                                                  {"tailRows", &Tuning::tailRows},
                                                                  {"tailInk", &Tuning::tailInk},
                                                                  {"minTail", &Tuning::minTail},
                                                                  {"confidence", &Tuning::confidence}}));
        }
    };

    // The words with a full stop read as the comma their ink shows; their boxes go to
    // `changed` (the cells are flagged). `h` is the text height. Returns how many words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                    const Tuning& p);
};

}  // namespace VozudOzev
