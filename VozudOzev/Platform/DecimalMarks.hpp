#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

#include <cstdint>
#include <vector>

namespace VozudOzev::DecimalMarks {

// A point or comma the recogniser left out of a number ("7.12" read as "712", "5,727" as
// "5727"), small text on dark pages above all. The number's digits as read, with the mark's
// ink standing on their baseline between two of them: a dot ends on the baseline, a comma
// reaches below it. Returns the number with the marks its ink shows put back; the reading
// as it was when it is not all digits, already has a mark, or no such ink is there. symbols
// are the word's characters, in the page's pixels; the page's ink is darker or lighter than
// its background.
void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background);

}  // namespace VozudOzev::DecimalMarks
