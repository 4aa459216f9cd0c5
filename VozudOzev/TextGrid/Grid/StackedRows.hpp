#pragma once

#include "VozudOzev/OCR/TextSegment.hpp"

#include <cstddef>
#include <vector>

namespace VozudOzev {

// A header that stacks several labels in one column ("Description" over "Example") beside
// labels standing alone in the others says each cell of that column holds as many parts,
// one row each, beside the other columns' cells spanning them. The stacked labels are no
// label wrapped: each lower one would have fitted after the one above within the width
// the column's text reaches. Where most of the body's cells in that column hold at least
// as many lines, each such cell parts into that many rows, the header into one row per line:
// at the cell's widest blanks where they stand clearly wider than the others (paragraphs),
// else (two parts) where its lines change size (a description over code set smaller). A header stacking labels in several columns (group labels over
// labels) parts no cell.
struct StackedRows {
    struct Settings {
        double align = 0.6;      // labels stacked in one column start this many text heights apart at most
        double sameLine = 0.5;   // phrases whose middles stand this many text heights apart at most share a line
        double wordSpace = 0.3;  // the blank before a word, in text heights, in the fit test
        size_t maxParts = 3;     // labels stacked in one column, at most
        size_t minBodyRows = 1;  // rows under the header, at least
        double partedShare = 0.6;  // of the body's cells in the column, this share holds a line per label at least
        double clearBlank = 1.2;   // a cell parts at blanks this many times as wide as any other, else where its lines change size
    };

    // rows are the text rows top to bottom, as indices into segs; separators the y of the
    // row separators, one of them under the header. h is the median text height. Returns
    // how many rows were added.
    static int split(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                     const std::vector<double>& separators, const Settings& settings);
    // The same with the default settings.
    static int split(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                     const std::vector<double>& separators);
};

}  // namespace VozudOzev
