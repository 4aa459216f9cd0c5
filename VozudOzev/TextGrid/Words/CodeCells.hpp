#pragma once

#include "VozudOzev/OCR/OCRWord.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <optional>

namespace VozudOzev {

// Code set in a monospace font beside proportional text: every glyph stands in a cell one
// pitch wide, so where the glyphs of two neighbouring words fit one grid of cells, the empty
// cells between the words count the blanks there, whatever the side room of a narrow glyph
// ("bullseye," "bookworm,") looks like. Bold code parts its glyphs by faint columns only, so
// the glyphs are told apart on the darkest ink, and the grid is fitted to them rather than
// read off their centres.
struct CodeCells {
    struct Tuning {
        double inkShare = 0.75;    // of the strongest contrast: ink dark enough to part bold glyphs
        double footShare = 0.2;    // of the words' height: rows at the foot left out of the fit (underscores)
        double pitchReach = 0.04;  // share of the page's pitch the words' own may differ by
        double pitchStep = 0.05;   // pixels between the pitches tried ...
        double phaseStep = 0.25;   // ... and between the grid's starts
        double edgeSlack = 0.5;    // pixels a glyph's ink may reach over its cell's edge (antialiasing)
        double centred = 0.15;     // pitches a glyph's ink middle may stand off its cell's
    };

    // The empty cells between `left` and `right` (`leftGlyphs` and `rightGlyphs` characters)
    // when one grid near `pitch` holds every inked run of the two in a cell of its own
    // glyph and each word fills one cell per character, with no ink between them that
    // neither holds; nothing when no grid does.
    static std::optional<int> blanksBetween(const Image& image, const OCRWord& left, size_t leftGlyphs,
                                            const OCRWord& right, size_t rightGlyphs, double pitch,
                                            const Tuning& tuning);
};

}  // namespace VozudOzev
