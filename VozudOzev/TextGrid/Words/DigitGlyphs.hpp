#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// In small print a digit is a few pixels and the recogniser reads "9" as "3" or "8" with no
// doubt, though the page draws the same digit alike wherever it stands at the same place on
// the pixel grid. A digit whose picture is one with glyphs read as another digit, and with
// none read as itself, is doubted (its word flagged); where several such glyphs agree, it is
// read as theirs.
struct DigitGlyphs {
    struct Tuning : WordGlyphs::Look {
        double maxDifference = 0.2;  // share of the ink two pictures may differ by and be one glyph
        double maxSizeDifference = 1;  // px two glyphs' boxes may differ by either way
        double minHeightShare = 0.8;   // a word's digits as tall as this share of its tallest, or it is cut wrong
        double minRewrite = 3;         // glyphs of one other reading that rewrite a digit, not only doubt it
        double maxGlyphs = 3000;       // digits compared on one page at most (pairs grow as their square)
        double confidence = 0.5;       // a word doubted or changed here is never surer than this

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"maxDifference", &Tuning::maxDifference},
                                                                  {"maxSizeDifference", &Tuning::maxSizeDifference},
                                                                  {"minHeightShare", &Tuning::minHeightShare},
                                                                  {"minRewrite", &Tuning::minRewrite},
                                                                  {"maxGlyphs", &Tuning::maxGlyphs},
                                                                  {"confidence", &Tuning::confidence}}));
        }
    };

    struct Outcome {
        int doubted = 0;    // words flagged, their text kept
        int rewritten = 0;  // words with a digit read as its picture's other readings
    };

    // The lines' digits compared by picture; the rewritten words' boxes go to `changed` (the
    // cells are flagged). `grey` is the image's greys, `h` the text height.
    static Outcome agree(std::vector<OCRLine>& lines, const Image& image, const std::vector<std::uint8_t>& grey,
                         double h, std::vector<BBox>& changed, const Tuning& tuning);

    // How two grey pictures of glyphs differ: the least, over a pixel's shift either way, of
    // the ink differing over the ink of both; `a` and `b` hold ink darkness, row after row.
    static double difference(const std::vector<float>& a, int aw, int ah, const std::vector<float>& b, int bw,
                             int bh);
};

}  // namespace VozudOzev
