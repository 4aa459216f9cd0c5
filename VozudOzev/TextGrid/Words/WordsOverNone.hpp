#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/TextGrid/Passes/PassReport.hpp"

#include <optional>
#include <vector>

namespace VozudOzev {

// The words of a new reading of a line that stand over no word of the page's reading, as a
// line of their own, each marked rewritten; none where every word does.
std::optional<OCRLine> wordsOverNone(const OCRLine& line, const std::vector<OCRLine>& lines);

// The lines of words over none of lines that rest holds, added to lines; how many.
int addWordsOverNone(std::vector<OCRLine>& lines, const std::vector<OCRLine>& rest, PassReport& r);

}  // namespace VozudOzev
