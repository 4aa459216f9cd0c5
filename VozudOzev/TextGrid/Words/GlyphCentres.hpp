#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <optional>

#include <vector>

namespace VozudOzev {

// How a line's glyphs are told apart from its ink.
struct GlyphInk {
    double inkShare = 0.4;   // of the strongest contrast: ink
    double footShare = 0.2;  // of the line's height: the rows at its foot left out (underscores, descenders)
    double boxSlack = 0.1;   // text heights the reading's boxes may stand off the ink (a pixel at least)
};

// The ink of one line's words (left to right) over the line's rows above its foot, where
// underscores and descenders would join glyphs; nothing where it is too small to part glyphs.
std::optional<InkMask> inkAboveFoot(const Image& image, const std::vector<OCRWord>& words, double h, const GlyphInk& t);

// The centre of each glyph of each word of one line (words left to right), from the runs of
// inked columns over the line's rows above its foot, where underscores and descenders would
// join glyphs; a run goes to the word its centre lies in.
std::vector<std::vector<double>> glyphCentres(const Image& image, const std::vector<OCRWord>& words, double h,
                                              const GlyphInk& t);

}  // namespace VozudOzev
