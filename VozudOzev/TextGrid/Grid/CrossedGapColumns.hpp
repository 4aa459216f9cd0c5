#pragma once

#include "VozudOzev/TextGrid/Grid/SpannedGapColumns.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// A column holding text in a few rows beside a column whose long values run over it in
// many others (a notes column, one filled only where it differs): too many rows cross its
// gap for the shared gaps, and too many rows for SpannedGapColumns alone. Its own cells
// show it: they start in line, row over row, a wide blank after the text before them.
struct CrossedGapColumns {
    struct Params {
        double minBlank = 2.0;   // text heights: the blank before a cell of the column
        double reach = 0.25;     // text heights a crossing phrase reaches into each side's text
        double alignment = 0.3;  // text heights: cells starting this close start in line
        double minAligned = 3;   // rows whose cells start in line, at least
        // Rows crossing the gap, at most this many times the rows leaving it: the cells in
        // line show the column where long values of the one before cross it in most rows.
        double maxCrossing = 2;

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"minBlank", &Params::minBlank},
                                                     {"reach", &Params::reach},
                                                     {"alignment", &Params::alignment},
                                                     {"minAligned", &Params::minAligned},
                                                     {"maxCrossing", &Params::maxCrossing}});
        }
    };

    // The x of each such gap no column edge stands in yet, left to right: a gap of
    // SpannedGapColumns over any number of rows, where minAligned rows or more start their
    // text after it in line with the first start after it.
    static std::vector<double> gaps(const std::vector<TextGridEngine::Row>& rows,
                                    const std::vector<TextGridEngine::Band>& columns, double minGap, double h,
                                    const Params& params);
};

}  // namespace VozudOzev
