#pragma once

#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <array>

#include <vector>

namespace VozudOzev {

// Shared gaps count a column only where enough rows hold text there, so that a few rows
// running across a gap do not hide it; a column that holds text in a few rows only (a
// notes column, values in two rows under their label) then reads as part of the gap beside
// it. Set apart by a blank that no row crosses, such text is a column of its own; so is a
// header label over a column no row fills; so is text of one row alone set far from all the
// others (a note at the end of one row, where a word space or a tab stop is never that wide).
struct SparseColumns {
    struct Params {
        double minBlank = 1.0;  // the blank around such a column, in text heights
        double minRows = 2;     // rows holding its text: a label and a value at least
        bool emptyUnderLabel = true;  // or a header label alone, over a column left empty
        double loneBlank = 12.0;      // or text of one row alone, with this blank (text heights) on each side

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"minBlank", &Params::minBlank}, {"minRows", &Params::minRows},
                                                       {"loneBlank", &Params::loneBlank}});
        }
    };

    // Columns from the gaps the rows share, as TextGridEngine::columnsFromGaps gives them
    // (less those where no phrase stands centred: long phrases of the columns either side
    // overlapping in the blank), with such columns added; added counts them.
    static std::vector<TextGridEngine::Band> fromGaps(const std::vector<TextGridEngine::Row>& rows, const BBox& extent,
                                                      double minGap, double h, int& added, const Params& params);
};

}  // namespace VozudOzev
