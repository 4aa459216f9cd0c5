#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

#include <cstdint>
#include <vector>

namespace VozudOzev::CrossedD {

// Whether the glyph in box is drawn as Đ: a D whose stem a bar crosses about half-way up,
// standing out to the left of it. The page's ink is darker or lighter than its background.
bool drawnAt(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box);

// On a page read as Vietnamese, a capital D read where the page draws Đ ("VND", "Dã", "Dồng")
// gets its bar back. symbols are the word's characters, in the page's pixels.
void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background);

}  // namespace VozudOzev::CrossedD
