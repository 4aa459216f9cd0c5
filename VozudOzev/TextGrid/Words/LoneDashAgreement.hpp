#pragma once

#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>

namespace VozudOzev {

// A dash standing alone in a cell is read "-" in one cell and "–" in the next (or given
// back from a speck by its width against the text height), though the page draws both with
// the same bar: with no letters round it the kind is a guess.
// Lone dashes whose bars are as long are one glyph; where most of them, and several, were
// read alike, the others are read so too, and so is a lone speck read "." or "°" whose ink
// is such a bar (small print).
struct LoneDashAgreement {
    struct Tuning : WordGlyphs::Look {
        double maxWidthDifference = 0;  // px two bars' lengths may differ by and be one dash
        double around = 0.4;            // text heights looked at either side of the cell's box, for the bar's ends
        // A bar of small print that straddles two pixel rows is looked at again by its core,
        // the ink at this share of the strongest, which shows it wider than tall.
        double coreShare = 0.6;
        double minAgree = 3;            // dashes of one reading at least ...
        double minShare = 0.65;         // ... and this share of the dashes alike (two in three), to read the rest so
        double confidence = 0.5;        // a dash changed here is never surer than this

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"maxWidthDifference", &Tuning::maxWidthDifference},
                                                                  {"around", &Tuning::around},
                                                                  {"coreShare", &Tuning::coreShare},
                                                                  {"minAgree", &Tuning::minAgree},
                                                                  {"minShare", &Tuning::minShare},
                                                                  {"confidence", &Tuning::confidence}}));
        }
    };

    // The table's lone dashes read alike; `h` is the text height. Returns how many cells
    // changed (the caller flags them).
    static int agree(Table& table, const Image& image, double h, const Tuning& tuning);
};

}  // namespace VozudOzev
