#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

#include <cstdint>
#include <vector>

namespace VozudOzev::BarGlyphs {

// What the ink of a one-stroke glyph (1 l I | i) shows round its vertical stem.
enum class Drawn {
    unknown,   // no clear single stem, or too few pixels to tell
    plainBar,  // nothing beside the stem: a sans I or l, a bar; never a digit one
    flagged,   // a flag slanting down to the left from the stem's top, nothing right of it: a one
    leftSerif, // a flat stroke left of the stem's top, nothing right of it: a serif or monospace l
    bothSerifs, // strokes on both sides at the top and at the foot: a serif or monospace I
    dotted,    // a dot over the stem: an i
    plainTop,  // nothing beside the stem's top, a foot: a serif I whose top serifs are faint
    rightTop,  // a stroke right of the stem's top: an I's serif, never a one's flag
};

// Limits of the measure, in the prepared page's pixels and shares of the stem's height.
struct Shape {
    double inkShare = 0.5;        // of the strongest contrast: ink (the antialiased rim is not a serif) ...
    double faintShare = 0.3;      // ... and the faint rim, where a plain bar must show nothing either
    int minHeight = 12;           // a shorter glyph shows too few pixels to tell its strokes
    double stemCover = 0.7;       // a stem column is inked over this share of the height
    double maxStemWidth = 0.35;   // of the height: a wider stroke is no stem
    double maxWidth = 0.9;        // of the height: wider ink holds more than one glyph
    double topZone = 0.3;         // the share at the top where a flag or serif is looked for
    double footZone = 0.2;        // the share at the bottom where a foot is looked for
    int minReach = 2;             // pixels beside the stem that count as a stroke, at least ...
    double reachOfStem = 0.5;     // ... and this share of the stem's width
    int plainSlack = 1;           // pixels of blur beside a plain bar
    double flagTopShare = 0.5;    // a flag's top row reaches at most this share of its widest ...
    double serifTopShare = 0.75;  // ... a serif's, at least this share
    double serifsAlike = 0.34;    // an I's serifs on either side differ by at most this share
    int serifRows = 2;            // rows at the stem's top an I's serif shows in (a t's bar stands lower)
    double sameHeight = 0.15;     // a page's one this share taller or shorter is of the same size
    double dotGap = 0.05;         // a dot stands this share of the height clear over the stem ...
    double dotHeight = 0.35;      // ... and is at most this share of it tall
    double minBoxShare = 0.75;    // of the box's height: shorter ink is not the glyph the box holds
    double overTallest = 1.25;    // times the word's tallest other character: a ruling line
    double sideRoom = 0.3;        // of the box's height, looked at beside it
    double boxOverlap = 2;        // pixels a character's box may run into its neighbour's
};

// How the glyph in box is drawn. The page's ink is darker than its background; box may be
// loose: the tallest ink whose middle lies in it is taken as the glyph, but none taller than
// overTallest times tallest (the word's other characters' height; 0 when unknown).
Drawn drawnAt(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box,
              const Shape& shape = {}, double tallest = 0);

// How the page draws its ones: the ones read in numbers (words of digits and decimal marks)
// or beside another digit.
struct PageOne {
    double height = 0;  // of its box
    Drawn drawn = Drawn::unknown;

    bool operator==(const PageOne&) const = default;
};
using PageOnes = std::vector<PageOne>;

PageOnes onesOf(const std::vector<std::vector<DongSign::Symbol>>& words, const std::vector<std::uint8_t>& grey,
                int width, int height, int background, const Shape& shape = {});

// A one-stroke glyph the recogniser read as another gets the character its ink shows:
// - a plain bar read "1" outside a number is a letter (l among small letters, else I) where
//   the page's numbers draw ones of its height flagged and none plain (small ones lose it);
//   so is a plain top over a foot, and among no small letters a stroke right of the top;
// - a flat left serif read "1" among letters alone is an l (small, a one's flag is as flat);
// - an L with no foot to the right (a plain bar, a left serif) is an l;
// - serifs alike on both sides read "1" or "l" are an I; a dotted stem read "1" is an i;
// - a flag read "l" or "I" with no letter beside it is a one.
// Where the ink does not decide, the reading stays. symbols are the word's characters, in
// the page's pixels; ones are the page's (onesOf).
void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background, const PageOnes& ones, const Shape& shape = {});

}  // namespace VozudOzev::BarGlyphs
