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
// a wider blank in one of its rows, or filled in most rows, stays; so does one whose blank is
// far wider than the word spaces of the words before it on its line (a note column set a
// column gap after a phrase of close-set words, however narrow the page's text). An edge
// where each row with text both sides leaves no wider a blank than its own text right of it
// leaves between words (single spaces of code lines) is a word space too, however many rows.
struct WordSpaceColumns {
    using Band = TextGridEngine::Band;

    struct Params {
        double narrowBlank = 1.5;  // text heights: a blank this narrow is a word space
        double maxShare = 0.5;     // share of the rows that may hold the column's text, at most
        double widerBy = 2.5;      // times the widest word space before it on its line: no word space
        double sameLine = 0.5;     // share of the shorter word's height two words of one line share
        double minSpacedRows = 2;  // rows whose blank there is no wider than their own text's word spaces

        static auto fields()
        {
            return std::to_array<PassField<Params>>(
                {{"narrowBlank", &Params::narrowBlank}, {"maxShare", &Params::maxShare},
                 {"widerBy", &Params::widerBy}, {"sameLine", &Params::sameLine},
                 {"minSpacedRows", &Params::minSpacedRows}});
        }
    };

    // The columns with each such column joined to the one before it; words holds each row's
    // words (rows' phrases parted into words, row for row; empty: no word spaces known); h
    // is the text height, joined counts the edges taken out.
    static std::vector<Band> joined(const std::vector<Band>& columns, const std::vector<TextGridEngine::Row>& rows,
                                    const std::vector<std::vector<TextSegment>>& words, double h, int& joined,
                                    const Params& params);
};

}  // namespace VozudOzev
