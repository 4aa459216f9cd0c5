#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"

#include <map>
#include <string>
#include <vector>

namespace VozudOzev {

// New readings of some words of `lines`, keyed by the word's address, one code point per
// character of the word as read.
using Readings = std::map<const OCRWord*, std::u32string>;

// The words `readings` holds rewritten with them: marked rewritten, their confidence capped
// at `confidence`, their boxes added to `changed`. Returns how many words changed.
int rewriteReadings(std::vector<OCRLine>& lines, const Readings& readings, double confidence,
                    std::vector<BBox>& changed);

}  // namespace VozudOzev
