#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Separators/BorderText.hpp"

#include <vector>

namespace VozudOzev {

// A column of bars that is a column of values: grammars and definition lists set "|" on
// some lines where others hold ":" or "=" at the same place ("label : text", "| fonttable").
// A drawn column edge holds no such marks between its bars, and its ink runs unbroken down
// the lines; bars a glyph tall, mixed with marks, are the cells' text.
struct TextBars {
    struct Tuning {
        double groupGap = 0.5;   // text heights: bars this close across lines stand at one place
        double reach = 0.4;      // text heights from the place a mark's box may end
        double minBars = 2;      // bars at one place, at least
        double minMarks = 2;     // lines with a value mark at the place, at least
        double lineReach = 2;    // text heights past the first and last bar marks are looked for
        // Text heights from a bar the words of its line reach on both sides when it stands
        // inside a phrase ("a | b" among "a = b": a phrase's signs, no column of values).
        double phraseReach = 2;
        size_t maxMarkBytes = 3; // a value mark is this short ("::=")
        double ruleRows = 0.9;   // share of pixel rows from first to last bar a drawn rule inks
        double inkWidth = 0.6;   // text heights: the width of ink looked at around the place
    };

    struct Kept {
        std::vector<BBox> words;   // the bars and marks put back
        std::vector<double> edges; // the value columns' edges, in the blanks either side
    };

    // The bars of border.vertical standing in such columns put back into border.lines as
    // "|" words (out of border.vertical), with the marks that went out with them. input
    // holds the lines as the reading gave them, before the border characters went out.
    static Kept restore(BorderText& border, const std::vector<OCRLine>& input, const Image& image,
                                     double h, const Tuning& p);

    // A bar that parts no column and stands between words of its line ("Off || On",
    // "off|on"), or alone at its place on the page, is one of their characters: the word it was read in, bars and marks
    // without letters or digits or bars inside the word, goes back into border.lines as
    // read over the pieces the stripping left (joined with the words either side where its
    // blanks are narrower than the line's spaces), and the bar out of border.vertical.
    // separators are the x of the column separators. Returns the boxes of the words put back.
    struct PhraseTuning {
        double separatorReach = 0.6;  // text heights from a separator a bar parts columns
        double phraseReach = 1.0;     // text heights from the bar to words on both sides, at most
        double pastLine = 0.3;        // text heights of ink past the line above and below: a drawn rule
        double glue = 0.6;            // of the line's other blanks: narrower blanks either side join the bars' word
        double loneReach = 0.5;       // text heights: a bar with none of another line this close stands alone
    };
    static std::vector<BBox> restoreInPhrases(BorderText& border, const std::vector<OCRLine>& input,
                                              const Image& image, const std::vector<double>& separators, double h,
                                              const PhraseTuning& p);
};

}  // namespace VozudOzev
