#pragma once

#include "VozudOzev/OCR/TextSegment.hpp"

#include <cstddef>
#include <vector>

namespace VozudOzev {

// Cells wrapped onto several lines in a table without rules between its rows: a line that
// holds text only under cells of the line above, each of its cells starting where one of
// them starts, set closer under it than rows stand apart, runs those cells on. Rows stand
// apart by the blank above the lines with text in the first column, where enough of them
// show it. Under a first cell spanning rows (a line without first-column text that did not
// run on), the lines under it run on that row likewise. A line with text in the first
// column is a row, or a section heading, unless it stands at the line spacing of the text
// in a table whose rows stand clearly further apart. A header over the columns right of an
// empty corner is read as one block however its labels wrap. Where the first column labels
// the rows, a line of one cell's text without a label, under long text of a labelled row,
// runs on though it stands as far below as rows do (a sheet's rows set as tight as a cell's
// lines, a cell's paragraphs set apart); text in several cells, or under a short value, is
// a row the label spans. Lines set clearly closer than rows stand apart run on the row above
// where each of their cells wraps the cell above it: it starts where that cell starts, and
// its first word would not have stood at the end of that cell's last line within the
// column's width (however many cells of the line hold text, in the first column too; in
// every column only where the steps between lines, or the blanks, part clearly and often into
// a cell's lines and rows apart: every cell of a row wrapping onto one line). Where
// a line's cells wrap so onto the line under it, which holds text in more cells, the line
// is the first of that line's row (the row's other cells set at its bottom or middle).
// Where the blanks between lines part clearly into two groups, the narrower are a cell's
// leading: a line that close under a row, each of its cells starting where one of the row's
// starts (or indented under a cell's long text, a note) and none in the first column, runs
// on the row however many cells it fills.
// Where the first column shows the step between rows' middles, a line that far under the one
// above is a row however close the boxes stand (an underscore or descender grows them), and
// a labelled row's long text is text of several words (one long name wraps nowhere).
// Where rows stand clearly and often further apart than a cell's lines and most rows of
// several lines end on fewer cells than they start, a line at the leading runs on its row
// whatever cells it fills (a first column wrapping, or listing several values).
// Where the first column shows the step between rows' middles and several lines stand clearly
// closer, such a line is of the row above where each of its cells starts under the row's text
// on the line above (the first column wrapping beside others) and it leaves some column
// empty; filling every column, only where most rows of several lines so gathered end on
// fewer cells than they start and each of its first words would not have stood after the
// cell above (else rows set in groups, or rows whose short cells stand closer). A cell
// under text further up is a row beside a cell spanning rows.
// Where the first column shows the step between rows' middles, a line well under it filling
// every cell runs on the row too where each of its first words would have reached past where
// its column's text reaches (the column's wrap width, else the next column's start, else its
// furthest line) and some other line, one holding fewer cells, runs on a cell at that blank or
// step (a row wrapping every cell once, too seldom for the steps to part). A line a full step
// of the table's lines under the one above wraps no cell by the fit of its first words (a
// column of short values alike reaches its width on every line).
// A right-aligned cell's next line ends where the line above ends, starting inside it.
// A line whose box reaches well up into the box of the line above, its phrases beside that
// line's, is of that row (a label set at the middle of a cell's lines).
struct WrappedLines {
    struct Settings {
        double align = 0.6;         // a phrase starts under one above within this many text heights
        double wordGap = 1.5;       // phrases of a line this close, in text heights, are one cell's
        double lineGap = 0.6;       // the blank above a wrapped line, in text heights, at most
        double stubbedLineGap = 1.0;  // that where the first column's rows show the row blank
        double rowGapShare = 0.6;   // and under this share of the blank rows stand apart
        double rowGapQuantile = 0.75;  // that blank: the gap this share of the table's gaps stays under
        double stubEdge = 1.0;      // a phrase this close to the table's left edge is in the first column
        double wrappingShare = 0.5;  // a wrapped line holds at most this share of the row's phrases
        double headerLineGap = 0.8;  // the blank above a header's next line, in text heights, at most
        double stubLineGap = 0.55;   // a first column's wrapped line: its blank under this share of the row blank
        int minRowGaps = 3;          // and at least this many rows stand that far apart (or show the first column's blank)
        double labelledGap = 1.5;    // the blank above a line under a labelled row, in text heights, at most,
        double longText = 10;        // under a cell's text this many text heights long at least
        int minColumnStarts = 3;     // lines whose phrases start at one x, none crossing it: a column starts there
        double wrapGapShare = 0.7;   // a line whose first words did not fit above: its blank under this share of the row blank
        double wrapMostGap = 1.2;    // and this many text heights at most
        double wordSpace = 0.2;      // the blank before a word, in text heights, in the fit test
        // A column wraps at the width minFullLines of its lines reach, the furthest this many
        // text heights further at most.
        double fullLine = 3;
        int minFullLines = 2;
        double sameLine = 0.5;       // phrases whose middles stand this many text heights apart at most share a line
        // The blanks between lines part clearly into a cell's lines and rows apart where the
        // narrowest of the wider ones is leadingRatio times the widest of the others (taken at
        // leadingFloor text heights at least) and leadingJump text heights wider.
        double leadingRatio = 1.4;
        double leadingFloor = 0.1;
        double leadingJump = 0.25;
        // The same read between the lines' middles: pitchRatio times, pitchJump text heights apart.
        double pitchRatio = 1.2;
        double pitchJump = 0.35;
        // Where the first column shows the rows' step, a line standing this share of it under
        // the line above at least is a row (a labelled row's long text aside); a cell's
        // leading sets its lines some fifth closer.
        double rowStepShare = 0.9;
        // Under this share of that step, a line is a cell's next line where each of its cells
        // starts under the row's text on the line above, in the first column too, and it
        // fills fewer cells than the table has columns; where minRowGaps lines stand so close
        // at least (0: never).
        double lineStepShare = 0.85;
        // A line whose box reaches this many text heights up into the box of the line above,
        // beside its phrases, is of that row: rows never overlap, a cell's lines never so far.
        double overlap = 0.4;
        // A line whose blank or step is at most this many text heights over those above a
        // line seen running on a cell elsewhere stands at that leading.
        double sameLeading = 0.25;
    };

    // rows are the text rows top to bottom, as indices into segs; each wrapped line joins the
    // row above it, never over one of the row separators (their y). h is the median text
    // height. Returns how many lines were joined.
    // firstWords, where given, holds the width of each phrase's first word as read; where
    // none is (0), it is taken at the phrase's mean letter width.
    static int join(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                    const std::vector<double>& separators, const Settings& settings,
                    const std::vector<double>& firstWords = {});
    // The same with the default settings.
    static int join(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                    const std::vector<double>& separators);
};

}  // namespace VozudOzev
