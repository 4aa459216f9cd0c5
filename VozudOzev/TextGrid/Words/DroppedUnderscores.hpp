#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// The reading now and then drops an underscore inside a word of code without parting the
// word there ("M_E" read "ME", "M_2_PI" read "M2" "PI"). The glyph is still on the page: a
// flat stroke under the foot of the glyphs beside it. Where a word shows one glyph more than
// it has characters, and that one is such a stroke between two others, the underscore is put
// back in its place.
struct DroppedUnderscores {
    struct Tuning : WordGlyphs::Look {
        double thickness = 0.2;  // text heights a stroke is thick at most (2 px at the least)
        double minWidth = 0.4;   // text heights it is wide at least ...
        double length = 3;       // ... and times as wide as it is thick
        double foot = 0;         // pixels its top may stand above the glyphs' foot

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"thickness", &Tuning::thickness},
                                                                  {"minWidth", &Tuning::minWidth},
                                                                  {"length", &Tuning::length},
                                                                  {"foot", &Tuning::foot}}));
        }
    };

    // The lines with such underscores put back; each word changed is marked rewritten and
    // its box goes to `changed` (the cell is flagged). `h` is the text height. Returns how
    // many underscores were put back.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                    const Tuning& tuning);
};

}  // namespace VozudOzev
