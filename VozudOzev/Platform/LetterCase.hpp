#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

#include <vector>

namespace VozudOzev::LetterCase {

// A word whose first letter is one whose capital is only a taller small letter (c o s u v w
// x z) and which the recogniser read small ("sum", "victor") gets its capital back when that
// glyph stands a capital's height over the small letters after it, on their baseline.
// symbols are the word's characters, in the page's pixels.
void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols);

}  // namespace VozudOzev::LetterCase
