#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <vector>

namespace VozudOzev {

// The small triangle a widget draws in the header section of the sorted column comes
// back as a stray character ("7", "w", "”") well to the right of the header's words.
struct SortIndicators {
    // Sizes in text heights (h, the median word height) unless said otherwise.
    struct Params {
        double strayHeight = 0.6;     // a stray mark in the top row is at most this tall
        double strayWidth = 1.2;      // and this wide
        double strayGap = 0.8;        // and stands at least this far after the word before it
        double rowReach = 0.5;        // words whose middles lie this close share a row
        double headerGap = 2;         // a gap wider than this between words marks the header row
        double markSize = 1.2;        // a drawn mark's box, at most, either way
        double labelReach = 1.5;      // a drawn mark stands at most this far from its label
        double gluedMarkWidth = 1.2;  // a mark glued to a word: its ink at most this wide
        double gluedWordHeight = 1.5; // and the word at most this tall (a swollen box is no label)
        double triangleWidth = 0.3;   // a triangle's widest ink row, at least (no accent or dot)
        double triangleTip = 0.5;     // its narrower end, at most this share of its widest row
        int triangleDrift = 2;        // pixels the middle of a triangle's rows may wander (twice the shift)
        int inkContrast = 40;         // grey levels between ink and background, at least
        int minCounter = 2;           // pixels of page a letter's ink closes in (the bowl of "b"), at least
    };

    // Takes out of the top text row every one-character word at most strayHeight tall and
    // strayWidth wide that stands at least strayGap after the word before it and before the
    // word after it. Given the image, a word whose ink closes in a bit of page (minCounter
    // pixels, the bowl of "b" or "o") is a letter and stays: a drawn mark is a filled triangle
    // or an open chevron. Returns how many it took.
    static int remove(std::vector<OCRLine>& lines, double h, const Params& p, const Image* image = nullptr);
    static int remove(std::vector<OCRLine>& lines, double h);
    static int remove(std::vector<OCRLine>& lines, const Image& image, double h);

    // Takes out of the header row (the first row whose words stand in two or more cells,
    // a title above it being one phrase) every one-character word (at most markSize either
    // way) within labelReach of a word
    // with letters or a "#" whose ink is one filled triangle or two stacked ones: the drawn
    // sort mark, read as anything ("w", "©", "‡"). A header word read with the mark glued
    // to one end ("+*Difference") loses the non-letters there when their ink, apart from
    // the letters' by a blank column, is that mark. Returns how many it took or trimmed.
    static int removeDrawn(std::vector<OCRLine>& lines, const Image& image, double h, const Params& p);
    static int removeDrawn(std::vector<OCRLine>& lines, const Image& image, double h);
};

}  // namespace VozudOzev
