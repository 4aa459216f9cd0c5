#pragma once

#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// Shared gaps let a few rows cross a gap, so where only two or three long rows reach past
// the others, a word space of one (a code value's wider space, the padding around inline
// code) with the other running over it reads as a gap. Such a column holds text in a
// minority of the rows, and each of them either runs over its left edge or stands a word
// space from the text before it: it is the rest of those rows' cells. A column set apart by
// a wider blank in one of its rows, or filled in most rows, stays.
struct WordSpaceColumns {
    using Band = TextGridEngine::Band;

    struct Params {
        double narrowBlank = 1.5;  // text heights: a blank this narrow is a word space
        double maxShare = 0.5;     // share of the rows that may hold the column's text, at most

        static auto fields()
        {
            return std::to_array<PassField<Params>>(
                {{"narrowBlank", &Params::narrowBlank}, {"maxShare", &Params::maxShare}});
        }
    };

    // The columns with each such column joined to the one before it; h is the text height,
    // joined counts the edges taken out.
    static std::vector<Band> joined(const std::vector<Band>& columns, const std::vector<TextGridEngine::Row>& rows,
                                    double h, int& joined, const Params& params);
};

}  // namespace VozudOzev
