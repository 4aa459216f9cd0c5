#pragma once

#include "VozudOzev/Platform/InkMask.hpp"

#include <vector>

namespace VozudOzev {

// The glyphs of a word's ink, left to right: its connected strokes, those that share most of
// their columns taken together (a dot over its stem; italic neighbours only lean into each
// other's columns). Ink running on out of the looked-at box on the left, top or foot, or
// taller than text, is a table's rule or the line above or below, no glyph of the word.
struct WordGlyphs {
    struct Glyph {
        int x0 = 0;
        int x1 = 0;  // exclusive, image pixels
        int y0 = 0;
        int y1 = 0;  // exclusive
    };

    // The glyphs of the ink in `mask` (a word's box with some room round it); `h` is the text
    // height, `sameGlyph` the share of the narrower one's columns two strokes share to be one
    // glyph, `maxGlyph` the text heights a glyph is tall at most.
    static std::vector<Glyph> of(const InkMask& mask, double h, double sameGlyph, double maxGlyph);
};

}  // namespace VozudOzev
