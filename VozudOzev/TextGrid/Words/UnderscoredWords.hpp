#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <optional>
#include <vector>

namespace VozudOzev {

// The reading drops an underscore between two letters of an identifier and parts the word
// there ("mod_access_compat" comes back as "mod" "access" "compat"), in proportional text as
// in monospace. The ink still shows it: between the last letter of one word and the first
// of the next lies one flat stroke under the foot of the letters, nothing on it, filling
// most of the blank. A hyperlink's underline runs on under the letters, a rule
// beyond them, and a lone underscore set apart by spaces fills only part of its blank.
struct UnderscoredWords {
    struct Tuning {
        double reach = 1.2;        // text heights around where the words part that the stroke lies in
        double maxGap = 1.5;       // text heights: a wider blank parts columns, not letters
        double inkShare = 0.4;     // of the strongest contrast: ink (a terminal's faint underscore too)
        // The stroke itself may be fainter: small print draws a one-pixel underscore as a
        // pale grey row that letter ink would never be.
        double strokeShare = 0.2;
        double faintestShare = 0.15;  // looked at last
        double letterHeight = 0.3; // text heights: an ink piece this tall is a letter ...
        double letterStart = 0.6;  // ... starting this far down the words at most (not the next line's)
        double body = 0.5;         // text heights above the baseline whose ink marks the letters
        double thickness = 0.2;    // text heights a stroke is at most thick (2 px at the least)
        double minWidth = 0.25;    // text heights a stroke is at least wide ...
        double maxWidth = 3.5;     // ... and at most (a few underscores in a row)
        double below = 0.45;       // text heights its top lies at most under the letters' foot
        double fill = 0.55;        // share of the blank between the letters it spans at least
        double covered = 0.2;      // share of its length that may run under letters or have ink just below
        // Ink along its rows under underlinedLetters of the next underlinedLetters + 1 letters
        // on one side, each run this many text heights long: a link's underline.
        double underline = 0.3;
        int underlinedLetters = 2;
        double clearBelow = 0.15;  // text heights under it kept clear (a mark over a letter of the next line)
        // A link's underline hides the stroke; the blank it fills is then an underscore's width,
        // about twice the word space of proportional type, measured over the page's other blanks.
        double underscoreSpaces = 1.6;  // word spaces such a blank is wide at least ...
        double maxSpaces = 3;           // ... and at most (wider parts columns)
        int minSpaces = 3;              // blanks not underlined the word space is measured over
        // Text heights looked along each side of the blank, this share of them ink: a line
        // under the letters (broken only where it skips a descender), not a stroke of its own.
        double underlineReach = 1.0;
        double underlineShare = 0.6;
        double acrossShare = 0.9;  // ... and under the blank itself
        double endSlack = 0.3;     // text heights from the letters' ends that an underline ends (a rule runs on)
        double breakWidth = 0.15;  // text heights of blank where an underline breaks round a descender
        double ruleOver = 0.15;    // text heights over the words a ruling line shows ink and letters do not
        int descenderRows = 2;  // rows over or under the line a descender it breaks round shows ink
    };

    // The lines with such words joined by an underscore (one per pitch in monospace text,
    // else one) or, when one of them holds the underscore at its end, by nothing; each
    // joined word marked rewritten and its box added to `where`. `h` is the text height in
    // image pixels.
    static std::vector<OCRLine> joined(const std::vector<OCRLine>& lines, const Image& image, double h,
                                       std::optional<double> pitch, std::vector<BBox>& where,
                                       const Tuning& tuning);

    // The lines with the words of a link joined by an underscore where its underline runs on
    // under a blank as wide as an underscore, against the median blank of the words not
    // underlined; nothing in monospace text, where an underscore is as wide as a space.
    static std::vector<OCRLine> joinedUnderlined(const std::vector<OCRLine>& lines, const Image& image, double h,
                                                 std::optional<double> pitch, std::vector<BBox>& where,
                                                 const Tuning& tuning);

    // How many underscores to put between `left` and `right` to join them (0: one of them
    // holds it already, read apart by a space the ink does not show); nothing when the ink
    // between them shows no underscore.
    static std::optional<int> underscoresBetween(const Image& image, const OCRWord& left, const OCRWord& right,
                                                 double h, std::optional<double> pitch, const Tuning& tuning);
};

}  // namespace VozudOzev
