/*
 * Gathers, row by row, pointers to the words centred in a half-open column band; the pointers
 * refer into rows.
 */
#include "VozudOzev/TextGrid/Grid/ColumnRowWords.hpp"

namespace VozudOzev {

std::vector<std::vector<const TextSegment*>> columnRowWords(const std::vector<std::vector<TextSegment>>& rows,
                                                            const TextGridEngine::Band& column)
{
    std::vector<std::vector<const TextSegment*>> out;
    for (const std::vector<TextSegment>& row : rows) {
        std::vector<const TextSegment*> words;
        for (const TextSegment& w : row)
            if (column.lo <= w.bbox.midX() && w.bbox.midX() < column.hi)
                words.push_back(&w);
        // Because empty rows are dropped, output indices need not match input rows.
        if (!words.empty())
            out.push_back(std::move(words));
    }
    return out;
}

}  // namespace VozudOzev
