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
        double lineRow = 0.8;      // share of the looked-at columns a row inks right across: a rule
        double footShare = 0.2;    // of the words' height: rows at the foot left out of the fit (underscores)
        double pitchReach = 0.04;  // share of the page's pitch the words' own may differ by
        double pitchStep = 0.05;   // pixels between the pitches tried ...
        double phaseStep = 0.25;   // ... and between the grid's starts
        double edgeSlack = 0.5;    // pixels a glyph's ink may reach over its cell's edge (antialiasing)
        double centred = 0.15;     // pitches a glyph's ink middle may stand off its cell's
        double serifInk = 0.5;     // pitches a narrow letter's ink spans in a monospace font, at least
    };

    // The empty cells between `left` and `right` when one grid near `pitch` holds every
    // inked run of the two in a cell of its own, each glyph's ink about its cell's middle,
    // each word fills one cell per character with no ink between them that neither holds,
    // and a narrow letter (i, l, I, j) of either fills half its cell, as only a monospace
    // font draws it; nothing when no grid does.
    static std::optional<int> blanksBetween(const Image& image, const OCRWord& left, const OCRWord& right,
                                            double pitch, const Tuning& tuning);
};

}  // namespace VozudOzev
