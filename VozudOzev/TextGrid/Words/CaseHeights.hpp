#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// Letters whose two cases differ in size only ("c", "o", "s", "u", "v", "w", "x", "z") are
// read by their shape, which both cases share: "V:10" read "v:10", a lone "X" read "x",
// "sax:" read "Sax:". The line shows how tall its small letters stand in letters of one case
// only ("a", "e", "n") and its capitals in capitals and digits drawn otherwise than any small
// letter; such a glyph standing on the baseline clearly at the other case's height is that
// case. A line that shows too few of either takes the page's heights where the heights it
// does show agree with them. Where a glyph of the word or of a word beside it stands at a
// height its reading does not, or the glyph touches its neighbour or is too narrow or wide
// for one letter, the glyphs may not fall on the characters (ink run into a rule, letters
// run together, a face changing between columns) and nothing changes.
struct CaseHeights {
    struct Tuning : WordGlyphs::Look {
        double minGap = 3;           // px the capitals stand above the small letters at least, for heights to tell them
        double minGapShare = 0.2;    // of the capitals' height they stand above the small letters at least
        double sure = 0.75;          // of that gap a glyph stands past the height it was read at, at least, to be the other case
        double maxFoot = 0.35;       // of that gap a glyph's foot stands off the baseline at most
        double minWidth = 0.4;       // of its height a glyph is wide at least to be one letter, not a stroke of one
        double maxWidth = 1.2;       // of the capitals' height a glyph other than "w" is wide at most to be one letter
        double agreement = 0.25;     // of that gap a line's heights stand off the page's at most to take the page's
        double minReferences = 2;    // glyphs showing each height
        double confidence = 0.5;     // a word read again here is never surer than this

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"minGap", &Tuning::minGap},
                                                                  {"minGapShare", &Tuning::minGapShare},
                                                                  {"sure", &Tuning::sure},
                                                                  {"maxFoot", &Tuning::maxFoot},
                                                                  {"minWidth", &Tuning::minWidth},
                                                                  {"maxWidth", &Tuning::maxWidth},
                                                                  {"agreement", &Tuning::agreement},
                                                                  {"minReferences", &Tuning::minReferences},
                                                                  {"confidence", &Tuning::confidence}}));
        }
    };

    // The lines with each such letter read in the case its height shows; the rewritten words'
    // boxes go to `changed` (the cells are flagged). `h` is the text height. Returns how many
    // words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                    const Tuning& tuning);
};

}  // namespace VozudOzev
