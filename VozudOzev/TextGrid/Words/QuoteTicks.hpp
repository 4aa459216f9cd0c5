#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// A straight single quote round a word of code ('decimal_point', 'h') is one short tick at
// the top of the line; the reading now and then takes the opening one for a double quote
// and the closing one for a double quote or an exclamation mark. The ink tells them apart:
// a double quote is two ticks side by side, an exclamation mark has its dot on the
// baseline. Where the word's first or last glyph is a lone tick, the mark read there is
// given back as the single quote.
struct QuoteTicks {
    struct Tuning : WordGlyphs::Look {
        double faintShare = 0.2; // ... and the palest ink a double quote's other tick may show
        double foot = 0.55;      // of the word's height from its top a tick ends above
        double minHeight = 0.15; // of the word's height a tick is tall at least

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"foot", &Tuning::foot},
                                                                  {"minHeight", &Tuning::minHeight},
                                                                  {"faintShare", &Tuning::faintShare}}));
        }
    };

    // The lines with a double quote opening a word, or a double quote or exclamation mark
    // closing it, read as a single quote where the glyph there is one tick; each word changed
    // is marked rewritten and its box goes to `changed` (the cell is flagged). `h` is the
    // text height. Returns how many words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                    const Tuning& tuning);
};

}  // namespace VozudOzev
