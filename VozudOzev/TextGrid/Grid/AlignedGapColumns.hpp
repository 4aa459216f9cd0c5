#pragma once

#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// Two columns set close, a right-aligned keyword before a name or a label before its value,
// leave between them a blank hardly wider than a word space: read as phrases, each row is one
// phrase and the rows share no gap. Their words still do: a blank every row leaves, wider
// than the word spaces of each row, with an edge lined up on either side (the left column's
// ends or starts, the right column's starts or ends), is a column gap.
struct AlignedGapColumns {
    struct Params {
        double minRows = 2;      // rows, all leaving the blank
        double minBlank = 0.2;   // text heights: the blank every row leaves there
        double widerBy = 1.3;    // times the widest other word space of the row
        double alignment = 0.3;  // text heights: edges closer line up

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"minRows", &Params::minRows},
                                                     {"minBlank", &Params::minBlank},
                                                     {"widerBy", &Params::widerBy},
                                                     {"alignment", &Params::alignment}});
        }
    };

    // The column gaps, left to right, each as the x of its blank's middle. rows holds each
    // row's phrases, each phrase its words left to right; h is the text height. A blank
    // where the text on a side reads the same in every row is none (it lines up by itself).
    static std::vector<double> gaps(const std::vector<std::vector<TextGridEngine::Row>>& rows, double h,
                                    const Params& params);
};

}  // namespace VozudOzev
