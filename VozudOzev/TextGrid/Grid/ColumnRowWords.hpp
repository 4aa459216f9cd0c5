#pragma once

#include "VozudOzev/OCR/TextSegment.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <vector>

namespace VozudOzev {

// The words of each row whose middles fall in the column, in the row's order; rows with
// none there are left out.
std::vector<std::vector<const TextSegment*>> columnRowWords(const std::vector<std::vector<TextSegment>>& rows,
                                                            const TextGridEngine::Band& column);

}  // namespace VozudOzev
