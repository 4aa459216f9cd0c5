#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace VozudOzev {

// A row the author typed as runs of em dashes ("————", "———————") comes out of a
// proportional font as solid strokes at the middle of the text's height, which the reading
// leaves out and the rule finder takes for a ruling line. A rule drawn across the table runs
// on through the gaps between columns; the typed runs stop at each column's blank and start
// where the column's text starts, alone in a row's band. Such a line is read back as dashes.
struct DashRows {
    struct Tuning {
        double contrast = 60;     // grey levels from the band's background that count as ink
        double maxThickness = 0.2;  // text heights: a typed dash is a stroke of the text
        double clear = 0.6;       // text heights of blank between the stroke and the words above and below
        double minGap = 0.8;      // text heights: the blank between two runs a column's gap is
        double joinGap = 0.25;    // text heights: runs closer than this are one column's dashes
        double align = 0.3;       // text heights from the left end of a word in the column
        double emHeight = 0.85;   // the median word height (ascenders, some descenders) in ems: a dash is an em wide
        double hyphen = 0.4;      // ems: a shorter piece is a hyphen
        double confidence = 0.5;  // dashes read from the ink are never surer than this

        static auto fields()
        {
            return std::to_array<PassField<Tuning>>({{"contrast", &Tuning::contrast},
                                                     {"maxThickness", &Tuning::maxThickness},
                                                     {"clear", &Tuning::clear},
                                                     {"minGap", &Tuning::minGap},
                                                     {"joinGap", &Tuning::joinGap},
                                                     {"align", &Tuning::align},
                                                     {"emHeight", &Tuning::emHeight},
                                                     {"hyphen", &Tuning::hyphen},
                                                     {"confidence", &Tuning::confidence}});
        }
    };

    // The lines of dashes the horizontal rules at `rules` are; those rules leave it. grey is
    // width * height luma, h the median word height, [x0, x1) the text's extent. The words
    // are marked rewritten: the reading had none there.
    static std::vector<OCRLine> read(const std::vector<OCRLine>& lines, std::vector<double>& rules,
                                     const std::vector<std::uint8_t>& grey, int width, int height, double x0,
                                     double x1, double h, const Tuning& p);

    // The found lines put in among lines, in reading order.
    static void insert(std::vector<OCRLine>& lines, const std::vector<OCRLine>& found);
};

}  // namespace VozudOzev
