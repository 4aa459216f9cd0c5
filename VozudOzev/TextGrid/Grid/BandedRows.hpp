#pragma once

#include "VozudOzev/OCR/TextSegment.hpp"

#include <cstddef>
#include <vector>

namespace VozudOzev {

// Rows between drawn rules: where the rules part the rows of a table (a band between two
// of them for every row or two of text), the lines of one band that hold no text in the
// first column, starting where one of the row's cells starts, run on the row they
// stand under, however many lines the band's cells wrap
// to (a description over several lines, an example of code under it). A line with text in
// the first column is a row of its own, unless it stands at the line spacing under the line
// above (the first cell wraps too) in a band whose lines leave some cell empty: a band of
// lines each filling every cell of the line above is a body of rows. In a grid, the lines
// of a header over an empty corner between the same two rules are one header row, though
// every line fills every column. A first cell alone on its line, set at the middle of the
// row's other cells (wrapped onto lines above and under it), is that row's. Where no column
// rules draw a grid (rules over, under and below the header only), a line without first-column
// text holding text under several of the row's cells, as far under the line above as rows
// stand, is a row whose first cell is empty or spans. Text in the first column starts at the
// table's left edge, or ends left of every line's second phrase (numbers set to the right).
struct BandedRows {
    struct Settings {
        double bandsPerLine = 0.4;  // rules part the rows: at least this many bands with text per text line
        size_t maxLines = 8;        // a band of more lines is a body under a frame
        double align = 0.6;         // a run-on line starts under one of the row's phrases within this many text heights
        double lineGap = 0.6;       // a first cell's next line stands this many text heights under the last, at most
        double rowGapShare = 0.55;  // and under this share of the blank above the first-column lines opening a band
        size_t frameLines = 3;      // a band of this many lines or more, each with as many phrases, holds rows
        double stubEdge = 1.0;      // a phrase this close to the table's left edge, in text heights, is in the first column
    };

    // rows are the text rows top to bottom, as indices into segs; separators the y of the
    // row separators; grid whether rules draw a grid. h is the median text height. Returns
    // how many lines were joined.
    static int join(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                    const std::vector<double>& separators, bool grid, const Settings& settings);
    // The same with the default settings.
    static int join(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                    const std::vector<double>& separators, bool grid);
};

}  // namespace VozudOzev
