#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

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

}  // namespace VozudOzev::LetterCase
