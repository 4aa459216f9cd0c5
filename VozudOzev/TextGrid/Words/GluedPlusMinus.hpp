#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// In small print the reading runs the plus-minus between a value and its error into one of
// the numbers ("1319+" "20", "4.68440.278", "42.7" after "33.0") and, so crowded, misreads
// the digits beside it too. Where the ink of a number word holds a plus-minus apart from its
// digits, the pieces on either side are read again alone and the word becomes them with the
// sign between; the word is marked rewritten.
struct GluedPlusMinus {
    // Reads the image's box alone; nothing when nothing is read.
    using Reader = std::function<std::optional<std::string>(const BBox&)>;

    // Digits run together this small pass for anything; the sign among them is told only by
    // crisp strokes: a narrow centred stem over a bar the glyph's width, a second such bar
    // under it with nothing but the stem between, and nothing under that.
    struct Params {
        double fullRow = 0.8;    // of the glyph's width a bar covers in one run, at least
        double stemWidth = 0.4;  // of the glyph's width the stem is wide, at most (2 px at the least)
        double centred = 0.2;    // of the glyph's width the stem stands off its middle, at most
        double padBelow = 0.2;   // of the word's height looked at under its box (the next line not)
        double minWidth = 4;     // pixels: narrower, a serif one shows the same strokes
        double barFrom = 0.25;   // of the glyph's height the bar lies under its top, at least

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"fullRow", &Params::fullRow},
                                                     {"stemWidth", &Params::stemWidth},
                                                     {"centred", &Params::centred},
                                                     {"padBelow", &Params::padBelow},
                                                     {"minWidth", &Params::minWidth},
                                                     {"barFrom", &Params::barFrom}});
        }
    };

    // Whether the ink in the box is one glyph, and that glyph such a sign.
    static bool alone(const Image& image, const BBox& box, const Params& p);

    // The rows [y0, y1] of the image the sign's ink takes when the ink in the columns
    // [x0, x1] of the word's box is such a sign; nothing otherwise.
    static std::optional<std::pair<int, int>> drawn(const Image& image, const BBox& word, int x0, int x1,
                                                    const Params& p);

    // A plus-minus drawn in the word's box apart from the ink beside it: image columns
    // [x0, x1] and rows [y0, y1] of the sign, and the columns of the word's glyphs before
    // and after it (empty when none).
    struct Sign {
        int x0 = 0;
        int x1 = 0;
        int y0 = 0;
        int y1 = 0;
        std::optional<std::pair<int, int>> before;
        std::optional<std::pair<int, int>> after;
    };
    static std::optional<Sign> find(const Image& image, const BBox& word, const Params& p);

    // Each number word holding such a sign, with a number beside it on the side the sign
    // has no digits, parted as described; returns how many words were parted.
    static int part(std::vector<OCRLine>& lines, const Image& image, const Reader& read,
                    const Params& p);
};

}  // namespace VozudOzev
