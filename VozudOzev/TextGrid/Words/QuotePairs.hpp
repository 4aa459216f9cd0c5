#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"

#include <vector>

namespace VozudOzev {

// A quotation opened with one kind of quote and closed with the other ("last revised”,
// ‘calls') is a misreading of one of them: text is set with straight quotes or with curly
// ones, not both in one pair. Both are read straight, the plain form a screen's code and
// documentation show, and the words are marked as changed. Apostrophes inside words and
// quotes without a partner on their line are left alone.
struct QuotePairs {
    // The words' boxes that changed go to `changed`. Returns how many words changed.
    static int agree(std::vector<OCRLine>& lines, std::vector<BBox>& changed);
};

}  // namespace VozudOzev
