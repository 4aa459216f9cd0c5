#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"

#include <optional>
#include <vector>

namespace VozudOzev {

// Whether a page's reading holds text a table can be built of. Pictures, icons and window
// decorations read as text come back with next to no confidence; tables, even small or noisy
// ones, are read at 0.7 and more. Each line counts once: the recogniser gives every word of
// a phrase the phrase's lowest confidence, so a long line with one garbled word (a title cut
// by the capture's edge, a word in small print) would otherwise outvote the rest of the page.
struct LegibleText {
    double minConfidence = 0.4;  // upper median over the lines
    int minWords = 2;

    // The upper median over the lines holding words of each line's upper median word
    // confidence; nothing without words.
    static std::optional<double> confidence(const std::vector<OCRLine>& lines);

    bool holds(const std::vector<OCRLine>& lines) const;
};

}  // namespace VozudOzev
