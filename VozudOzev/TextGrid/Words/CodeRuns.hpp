#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// Code set in a monospace font among proportional text: the glyphs of a run of code stand
// one pitch apart whatever their ink, so a space there is a whole empty cell, and the blank
// a narrow glyph leaves in its cell is none ("a" "(index_list" drawn "a(index_list",
// "[[:word:" "]]" drawn "[[:word:]]"). The grid is the run's own: a word whose glyph centres
// step evenly by about the page's pitch holds it, and each neighbour whose every glyph
// stands on it joins the run. Neighbours of a run with no empty cell between them are one
// word, and an empty cell inside a word is a space.
struct CodeRuns {
    struct Tuning {
        double inkShare = 0.4;     // of the strongest contrast: ink
        double footShare = 0.2;    // of the line's height: rows at its foot left out (underscores)
        double boxSlack = 0.1;     // text heights the reading's boxes may stand off the ink (a pixel at least)
        double minGlyphs = 4;      // glyphs seen of a word that holds a grid, at least
        double minWords = 2;       // such words on the page, at least
        double minShortGlyphs = 3; // glyphs seen of a shorter word that stands on the page's pitch, at least
        double ownOnGrid = 0.08;   // pitches a glyph's centre may stand off its cell's middle in a word holding a grid ...
        double onGrid = 0.12;      // ... in a word beside it
        double loneOnGrid = 0.1;   // ... a lone letter's, which a word space may put near one by chance
        double pitchReach = 0.08;  // share of the page's pitch a word's own may differ by
        double maxEmpty = 3;       // empty cells between two words of one run, at most
        double minOverlap = 0.5;   // share of the shorter word's height two words share: one line

        static auto fields()
        {
            using T = Tuning;
            return std::to_array<PassField<T>>({{"inkShare", &T::inkShare},
                                                {"footShare", &T::footShare},
                                                {"boxSlack", &T::boxSlack},
                                                {"minGlyphs", &T::minGlyphs},
                                                {"minWords", &T::minWords},
                                                {"minShortGlyphs", &T::minShortGlyphs},
                                                {"ownOnGrid", &T::ownOnGrid},
                                                {"onGrid", &T::onGrid},
                                                {"loneOnGrid", &T::loneOnGrid},
                                                {"pitchReach", &T::pitchReach},
                                                {"maxEmpty", &T::maxEmpty},
                                                {"minOverlap", &T::minOverlap}});
        }
    };

    // The lines with the words of each run of code that stand in neighbouring cells joined,
    // and each word whose glyphs stand in cells parted where it holds an empty one ("aORb"
    // drawn "a OR b"); each word joined or parted is marked as set in cells and its box goes
    // to `changed`. `h` is the text height in image pixels.
    static std::vector<OCRLine> joined(const std::vector<OCRLine>& lines, const Image& image, double h,
                                       std::vector<BBox>& changed, const Tuning& tuning);
};

}  // namespace VozudOzev
