#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

#include <vector>

namespace VozudOzev::MonospaceCells {

// In a monospace font every glyph is centred in a cell one pitch wide, so narrow glyphs
// (; , . : ( ) [ ]) leave a blank beside them as wide as a proportional space although the
// cells touch ("single;" read "single ;"), and a real space between two narrow glyphs may
// look small ("a <= b" read "a<=b"). Where a run of a line's words is set in such a font,
// its glyph centres stand on one grid: centres one pitch apart are neighbouring cells (no
// space), two or more pitches apart have a space between them. Pages mixing proportional
// text and a code column have no page-wide pitch, so the pitch is measured per line from
// its even words.
struct Tuning {
    double minEvenSymbols = 4;  // characters of a word whose centres measure the pitch ...
    double evenShare = 0.1;     // ... each step this close to their mean, as a share of it
    double minSteps = 4;        // steps of such words in the line, at least
    double onGrid = 0.1;        // pitches: how far a step may stand from a whole number of them
    double mixedShare = 0.2;    // a page with this share of uneven words holds proportional text
};

// A word of a line with its characters.
struct Word {
    PageWord word;
    std::vector<DongSign::Symbol> symbols;

    bool operator==(const Word&) const = default;
};

// The line's words (in reading order, left to right) parted again by the cell rule where a
// run of them is monospace; the run's words are marked cells, and each word whose parting
// changed rewritten. `changed` counts the rewritten words.
std::vector<Word> reparted(std::vector<Word> line, const Tuning& tuning, int& changed);

// The pitch of the line's monospace words with a narrow glyph among their characters (a
// proportional word of letters of about one width can be even too), or 0.
double linePitch(const std::vector<Word>& line, const Tuning& tuning);

}  // namespace VozudOzev::MonospaceCells
