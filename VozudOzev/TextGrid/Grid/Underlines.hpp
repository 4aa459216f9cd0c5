#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <vector>

namespace VozudOzev::Underlines {

// A link's underline runs under its words' letters, just below their feet, as long as they
// are (broken at the gaps between words or not); a rule runs across a cell or the table and
// stands apart from the text.
struct Settings {
    double reach = 0.5;   // text heights: an underline's ends this close to its words' ends
    // Text heights under its words' boxes an underline runs at most: a box's edge closing a
    // cell of one line stands a padding below its text.
    double below = 0.25;
    double minRun = 1;    // text heights: shorter runs of a line are letters' strokes
    double band = 2;      // pixels above and below y a line may run
    // Text heights the run's colour runs on unbroken up or down through one of its ends, at
    // least, where the run is the foot or top of a box (a cell's side), however closely the
    // box's words fill it; an underline stands apart from its letters' stems.
    double sideShare = 0.9;
    double sideReach = 1;  // pixels from a run's end its side may stand
    double sideColour = 16;  // grey levels a side's pixels differ from the run's end, at most
};

// Whether the line near y inside extent, running along `length` pixels of it, is nothing but
// underlines: its thin runs make up that length, and each starts where a word standing on it
// starts, ends where one ends, and is covered by those words but for the gaps between them.
// False where the thin runs fall short (the line is thicker, or a box's edge under a row
// header's number is all that is thin there), or where a run is the foot or top of a box,
// a side as tall as text running from its end.
bool only(const Image& image, const std::vector<OCRLine>& lines, const BBox& extent, double y, double h,
          double length, const Settings& p = {});

// Whether the boxes (of the words standing on a run) cover x0 to x1 from end to end but for
// blanks of at most reach between them.
bool covered(std::vector<BBox> on, double x0, double x1, double reach);

}  // namespace VozudOzev::Underlines
