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
};

// Whether the thin line near y inside extent is nothing but underlines: each of its runs
// starts where a word standing on it starts, ends where one ends, and those words cover it
// but for the gaps between them. False where no thin line runs there.
bool only(const Image& image, const std::vector<OCRLine>& lines, const BBox& extent, double y, double h,
          const Settings& p = {});

}  // namespace VozudOzev::Underlines
