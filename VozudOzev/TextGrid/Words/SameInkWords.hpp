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

// The same word drawn in several cells ("n.a." down a column) is sometimes read differently
// from cell to cell ("n.a.", "na."): the recogniser reads each line in its context. Words
// whose ink is the same picture are one text. One of them read alone decides among the
// readings the page gave; when it gives none of them, every word of the group is flagged
// and keeps its reading.
struct SameInkWords {
    struct Tuning {
        double maxDifference = 0.04;  // share of the ink two pictures may differ by and be one (a letter's case is more)
        double maxLocalDifference = 0.2;  // share of the ink within a glyph's width that may differ
        double glyphWidth = 0.5;      // a glyph's width in box heights, for that measure
        double maxSizeDifference = 1; // px two boxes may differ by either way
        double minLetters = 2;        // a shorter reading (one glyph) is too little to tell apart
        double confidence = 0.5;      // a word changed or doubted here is never surer than this

        static auto fields()
        {
            return std::to_array<PassField<Tuning>>({{"maxDifference", &Tuning::maxDifference},
                                                     {"maxLocalDifference", &Tuning::maxLocalDifference},
                                                     {"glyphWidth", &Tuning::glyphWidth},
                                                     {"maxSizeDifference", &Tuning::maxSizeDifference},
                                                     {"minLetters", &Tuning::minLetters},
                                                     {"confidence", &Tuning::confidence}});
        }
    };

    // Reads one box of the image alone; nothing when nothing is read.
    using Reader = std::function<std::optional<std::string>(const BBox&)>;

    // Rewritten words are marked as such. Returns how many words changed or were flagged.
    static int agree(std::vector<OCRLine>& lines, const Image& image, const Reader& readAlone, const Tuning& p);

    // Whether two boxes of the image hold the same picture of ink, a pixel of shift allowed.
    static bool sameInk(const Image& image, const BBox& a, const BBox& b, const Tuning& p);
};

}  // namespace VozudOzev
