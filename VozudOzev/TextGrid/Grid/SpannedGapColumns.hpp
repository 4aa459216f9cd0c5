#pragma once

#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// A table of a few rows (where the shared gaps let no row cross) whose one cell spans two columns hides the gap between them: the
// shared gaps need every row blank there. A blank far wider than a word space between two
// phrases of a row is still a column gap when each row either leaves it too or crosses it
// with one phrase that reaches into the text on both sides (a cell over both columns); a
// phrase that ends or starts inside the blank only narrows it, text standing inside it
// means no gap. The blank is one between two phrases of one line: the end of a cell's first
// line and the start of its wrapped second line leave none.
struct SpannedGapColumns {
    struct Params {
        double minBlank = 2.0;  // text heights: the blank between the two phrases of a row
        double reach = 0.25;    // text heights a crossing phrase reaches into each side's text
        double maxRows = 4;     // rows of two phrases or more; more rows let a few cross a shared gap
        double maxCrossing = 1;  // rows crossing a gap, at most this many times the rows leaving it
        double sameLine = 0.5;   // share of the shorter phrase's height two phrases of one line share

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"minBlank", &Params::minBlank},
                                                     {"reach", &Params::reach},
                                                     {"maxRows", &Params::maxRows},
                                                     {"maxCrossing", &Params::maxCrossing},
                                                     {"sameLine", &Params::sameLine}});
        }
    };

    // The x of each such gap no column edge stands in yet, left to right. Only rows of two
    // phrases or more count, as for the shared gaps; no more rows may cross a gap than
    // maxCrossing times the rows that leave it, and the blank every row leaves there is at least minGap wide.
    static std::vector<double> gaps(const std::vector<TextGridEngine::Row>& rows,
                                    const std::vector<TextGridEngine::Band>& columns, double minGap, double h,
                                    const Params& params);
};

}  // namespace VozudOzev
