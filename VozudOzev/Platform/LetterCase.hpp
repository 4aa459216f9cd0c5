#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

#include <cstdint>
#include <vector>

namespace VozudOzev::LetterCase {

// A word whose first letter is one whose capital is only a taller small letter (c o s u v w
// x z) and which the recogniser read small ("sum", "victor") gets its capital back when that
// glyph stands a capital's height over the small letters after it, on their baseline.
// symbols are the word's characters, in the page's pixels.
void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols);

// The heights of the page's letters, from its words of two letters or more (0 when unknown).
struct PageHeights {
    double xHeight = 0;  // small letters with neither ascender, descender nor dot
    double capital = 0;  // capitals with nothing below the baseline
};

// Limits of the lone letter's check.
struct LoneShape {
    int minLetters = 3;        // letters of either kind on the page, at least
    double minOverX = 1.2;     // a capital stands this many times the x-height, at least ...
    double maxOverX = 2.0;     // ... and at most
    double capitalSlack = 0.15; // and within this share of the capitals' height
};

PageHeights pageHeights(const std::vector<std::vector<DongSign::Symbol>>& words, const LoneShape& shape = {});

// A word of one letter whose capital is only a taller small letter (a cell's "X" read "x")
// gets its capital back when it stands a capital's height on the page: a lone letter has
// no small letters of its own to measure by.
void restoreLone(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const PageHeights& heights,
                 const LoneShape& shape = {});

// The heights of the letters of one line whose case their shape tells, with their baseline
// (0 when too few to measure by).
struct LineHeights {
    double xHeight = 0;  // a e m n r
    double capital = 0;  // capitals with nothing below the baseline, save I, O and the like
    double baseline = 0;
};

// How a character's ink is looked for round its box.
struct InkLook {
    double inkShare = 0.5;  // of the strongest contrast: ink (the antialiased rim is not the letter)
    double reach = 0.3;     // of the box's height looked at above and below it
    double side = 0.15;     // of the box's height ink may spread past its sides
};

// The symbols with each box that of the one stroke of ink whose middle stands in it: the
// recogniser's boxes may take in the line's height, a rule or a neighbour. A box holding no
// stroke or more than one, or one running on out of the looked-at region or into a
// neighbour's, gets no height (0): the letters measured by height are one stroke each.
std::vector<DongSign::Symbol> inked(const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
                                    int width, int height, const InkLook& look = {});

// Limits of the check of each letter by its line's heights.
struct LineShape {
    int minLetters = 2;          // letters of a kind that measure a line, at least
    double minWidth = 0.5;       // of its height a measured letter's ink is wide at least (a box on a stem is none)
    double overlap = 0.1;        // of its height a letter's ink may run into its neighbour's
    double sameHeight = 0.12;    // letters this share off their middle height are of one size ...
    double minAgreeing = 0.75;   // ... and this share of a line's must be, or it mixes sizes
    double minCapitalOverX = 1.2; // capitals shorter than this over the x-height: two faces mixed
    double capitalAt = 0.7;      // a capital stands at least this share of the way from the x-height to the capitals ...
    double smallAt = 0.3;        // ... a small letter at most this share
    double capitalFrom = 0.9;    // of the capitals' height, a capital stands at least, where no small letter measures ...
    double capitalTo = 1.25;     // ... and at most (a cell's other face)
    double overXFrom = 1.25;     // times the x-height a capital stands, where no capital measures ...
    double overXTo = 1.8;        // ... at most
    double smallOverX = 1.1;     // ... and a small letter at most
    double baselineSlack = 0.2;  // of the measuring height, its foot stands off the baseline at most
};

// The heights of the letters of a line's `words`.
LineHeights lineHeights(const std::vector<const std::vector<DongSign::Symbol>*>& words, const LineShape& shape = {});

// A letter whose capital is only a taller small letter (c o s u v w x z), with no other letter
// in its word ("v:703" beside "utilities", a cell's lone "X" beside "SHARE"), gets the case
// its ink's height shows against its line's letters. Where the heights do not clearly
// decide, the reading stays. symbols are the word's characters, measured by inked().
void restoreByLine(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const LineHeights& line,
                   const LineShape& shape = {});

// Whether restoreByLine looks at a word of these characters at all: one letter, of those
// whose case is only their size. The line is measured only for such a word.
bool checkedByLine(const std::vector<DongSign::Symbol>& symbols);

}  // namespace VozudOzev::LetterCase
