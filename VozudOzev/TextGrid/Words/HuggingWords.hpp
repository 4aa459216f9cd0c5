#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Words/CodeCells.hpp"

#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// The reading parts words where the glyph boxes leave room, and a bracket, quote or hyphen
// beside a word, or a narrow glyph in its character cell, leaves room as wide as a space to
// it although nothing parts them on the page ("VARCHAR [n+1]", "task- gnome", "descript
// ion"). The ink tells: between two words of one phrase, a blank no wider than the blanks
// between the letters inside either word is no space, and the two are one word. The blank
// is measured on the ink, not on the word boxes, which the reading pads. The other way
// round, in code set in character cells (its glyphs step by one pitch) a mark a whole empty
// cell from its neighbour stands a space apart from it, though the reading gave one word. And
// where the glyphs on either side of a parting step evenly across it by their own pitch, with
// a narrow one among them that only cells keep a whole step away, no space stands there
// ("yahoo. com" drawn "yahoo.com" in code set inside proportional text).
struct HuggingWords {
    struct Tuning {
        double phraseGap = 0.6;    // text heights: words further apart are other phrases
        double maxBlank = 0.3;     // text heights: a blank this wide is a space whatever the letters show
        double inkShare = 0.4;     // of the strongest contrast: ink
        double lineRow = 0.8;      // share of the pair's columns a row inks right across: a rule, not letters
        double minOverlap = 0.5;   // share of the shorter word's height the two share: one line of text
        double markWidth = 0.7;    // of the widest glyph: a mark is narrower
        double markRoom = 0.1;     // text heights a blank beside a mark (not a letter or digit) may exceed the letters'
        double boxSlack = 0.1;     // text heights the reading's boxes may stand off the ink (a pixel at least)
        // Code set in cells: glyph centres from the ink over the line's rows above its foot.
        double footShare = 0.2;    // of the line's height: the rows at its foot left out
        double minGlyphs = 4;      // glyphs of a word whose steps measure the pitch ...
        double evenShare = 0.12;   // ... each this close to their mean, as a share of it
        double minSteps = 4;       // steps of such words on the page, at least
        double onGrid = 0.25;      // pitches a step may stand off a whole number of them
        double cellWord = 3;       // characters of a word with letters that stands in cells, at least ...
        double cellPair = 8;       // ... and of the two words together
        double cellGap = 2;        // pitches: words of code further apart are not in neighbouring cells
        double cellBlank = 0.7;    // pitches: a blank this wide between their inks is a space's room
        double runSide = 3;        // runs of ink either side of a parting whose steps are measured ...
        double runSteps = 4;       // ... and steps among them, at least, each this close to their
        double runEven = 0.08;     // median, as a share of it (proportional type steps by a tenth or more)
        CodeCells::Tuning cells;   // the fit of their cells
    };

    // The blank between two neighbouring words' ink and the blanks between the letters
    // inside them, in pixels (`h` is the text height); nothing when the ink cannot tell (ink
    // between them that neither word holds, a word with no ink of its own).
    struct Blanks {
        int between = 0;
        int inside = 0;     // the widest of either word
        int bothShow = 0;   // the narrower of the two words' widest (a word of one glyph shows none)
        int leftGlyph = 0;  // the width of the left word's last run of inked columns ...
        int rightGlyph = 0; // ... of the right word's first ...
        int widestGlyph = 0; // ... and of the widest of either
    };
    static std::optional<Blanks> blanksOf(const Image& image, const OCRWord& left, const OCRWord& right,
                                          double h, const Tuning& tuning);

    // Whether the words `left` and `right` with these blanks between and inside them are one:
    // a blank beside a mark (a glyph narrower than the letters) no wider than the letters'
    // blanks and a little room, one between two letters narrower than the widest of each
    // word, and neither a space's width.
    static bool hugs(const std::string& left, const std::string& right, const Blanks& blanks, double h,
                     const Tuning& tuning);

    // The lines with such words joined with nothing between them, words of code standing
    // in neighbouring cells or stepping evenly across their parting joined ("bullseye,"
    // "bookworm," drawn "bullseye,bookworm,"), and
    // words set in cells parted where a mark stands an empty cell or more from its
    // neighbour ("a==b" drawn "a == b"); the box of each joined or parted word goes to
    // `where`, and to `doubtful` too when two letters or two words of code were joined (a
    // thin space looks the same), whose cell is flagged. Where the reading's boxes reach
    // over a word of marks, the marks' own blank parts the pair ("context" boxed over "()"). `h` is the text height in image
    // pixels.
    static std::vector<OCRLine> joined(const std::vector<OCRLine>& lines, const Image& image, double h,
                                       std::vector<BBox>& where, std::vector<BBox>& doubtful,
                                       const Tuning& tuning);
};

}  // namespace VozudOzev
