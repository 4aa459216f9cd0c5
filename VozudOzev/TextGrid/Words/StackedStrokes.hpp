#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <vector>

namespace VozudOzev {

// Where rows sit close (a zoomed-out sheet), the same letter stroke on row after row ("SKU-",
// a right-aligned last digit) joins the horizontal grid lines between the rows into what a
// line detector takes for a column line. A drawn line runs unbroken from end to end and
// through no word; a stack of strokes is broken between the rows and runs through words.
struct StackedStrokes {
    // The vertical line positions without those that are stacked strokes: lines that run
    // through words on minCrossed or more text lines and whose longest unbroken run of pixels off
    // the background is shorter than minRun. The edges of cells drawn as boxes set apart are
    // broken between the rows too, yet ink fills drawnShare of their length at least (from
    // their first pixel to their last, minRun long at least); letters leave the blanks
    // between them and the lines. A line that stops at a spanning cell or above a note running
    // the table's width, while the frame's lines go on, is drawn when a stretch of it no
    // blank longer than maxGap breaks is that long and full and runs through no words on
    // two lines. Ink is what differs from the shade of its own row within shadeReach pixels
    // either side: on a shaded body every pixel differs from the page, and a stack of letter
    // strokes with the shade between them would run unbroken.
    static std::vector<double> removed(const std::vector<double>& vertical, const Image& image,
                                       const std::vector<OCRLine>& lines, double minRun, double drawnShare,
                                       double maxGap, int shadeReach, int minCrossed, int& dropped);
};

}  // namespace VozudOzev
