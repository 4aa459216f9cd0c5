#pragma once

#include "VozudOzev/OCR/TextSegment.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// A right-aligned column set a word space before a left-aligned one (a return type before a
// function name, a label before its value) leaves between them a blank no wider than the rows'
// own word spaces, so the gaps read both as one column. What shows the edge is the pair of
// lines: across the rows, the left text ends at one x and the right text starts at one x a
// blank after it, while the left text's starts and the right text's ends are ragged (or the
// left text is many distinct items of one width). Repeated values show no alignment. Prose
// starts every line at its margin (and wrapped lines stay whole for that reason), and its word
// spaces do not line up row over row, so it shows no such pair.
struct FacingEdgeColumns {
    using Band = TextGridEngine::Band;

    struct Params {
        double minRows = 2;           // rows with text both sides of the edge (ragged outer sides need two)
        double minBlank = 0.15;       // text heights: the blank each such row leaves there
        double alignment = 0.3;       // text heights: edges closer line up
        double alignedShare = 0.75;   // share of the rows whose ragged side lining up makes it aligned
        double crossShare = 0.1;      // share of the rows a word may run over the edge in (words read joined)
        double lineGap = 0.5;         // text heights: phrase middles further apart stand on lines of their own
        double minEvenItems = 6;      // distinct left texts of one width, lined up both ends, that make a column

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"minRows", &Params::minRows},
                                                     {"minBlank", &Params::minBlank},
                                                     {"alignment", &Params::alignment},
                                                     {"alignedShare", &Params::alignedShare},
                                                     {"crossShare", &Params::crossShare},
                                                     {"lineGap", &Params::lineGap},
                                                     {"minEvenItems", &Params::minEvenItems}});
        }
    };

    // rows: each row's words (any order); columns: the column bands left to right; h: the text
    // height. Returns, left to right, the x of each facing edge (the middle of its blank), at
    // most one inside each column; none where a word runs over it in more than a few rows or a
    // row's text on one side stops short of it.
    static std::vector<double> cuts(const std::vector<std::vector<TextSegment>>& rows, const std::vector<Band>& columns,
                                    double h, const Params& params);

    // Rows set as close as a cell's lines read as one row with its cells wrapped. Where each
    // line of such a row holds text both sides of a facing edge at x (a wrapped cell's next
    // line holds one cell's text), the lines are rows. row: indices into segs, already parted
    // at x; column: the column x parted. Returns the row's lines top to bottom, or the row
    // alone.
    static std::vector<std::vector<size_t>> rowsOf(const std::vector<TextSegment>& segs, const std::vector<size_t>& row,
                                                   double x, Band column, double h, const Params& params);
};

}  // namespace VozudOzev
