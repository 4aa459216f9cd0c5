#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

#include <cstdint>
#include <vector>

namespace VozudOzev::BracketSign {

// What sets a square bracket apart, in the glyph's pixels.
struct Shape {
    double inkShare = 0.34;     // of the strongest contrast in the box that counts as ink (a thin
                                // serif enlarged is paler than the stem)
    int minTall = 7;            // pixels the stem runs down, at least
    double stemShare = 0.8;     // of the longest run a column of the stem runs down, at least
    int overhang = 0;           // pixels the glyph's ink reaches above or below the stem, at most
    double maxWidth = 0.75;     // times the stem's length the glyph's ink is wide, at most
    double minSerif = 0.6;      // stem thicknesses a serif reaches out, at least ...
    double minSerifPixels = 3;  // ... and pixels
    double maxSerif = 0.6;      // ... and times the stem's length, at most
    int serifRows = 2;          // rows at each end of the stem a serif starts in
    int serifSlack = 1;         // rows a serif may be thicker than the stem
    int edgeSlack = 1;          // pixels the closed side's edge may fall short of the stem's ...
    int cornerSlack = 2;        // ... and on its first and last rows
    int looseInk = 0;           // pixels beside the stem still counted as none
};

// Which bracket the glyph in box is drawn as: '[' for a straight stem with a serif at both
// ends reaching right and nothing else beside it, ']' for the same facing left, 0 for any
// other glyph. A letter drawn as a bar ("l", "I", "1", "f") has serifs on both sides, on one
// end only, on opposite sides at its two ends, or an arm half way down. The page's ink is
// darker than its background.
char drawnAs(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box,
             const Shape& shape);

// A bracket the recogniser read as a letter or sign drawn as a bar ("[outlloptional]" for
// "[out][optional]", "read-markf4]" for "read-mark[4]") gets its bracket back where the glyph
// is drawn as one. symbols are the word's characters, in the page's pixels.
void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background, const Shape& shape = {});

}  // namespace VozudOzev::BracketSign
