#pragma once

#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <array>
#include <cstdint>

#include <vector>

namespace VozudOzev {

// A ruled grid leaves its column rule out across a merged cell: a group header over four
// columns ("Current Lock Mode") has rules on its two sides only. Its text, centred, reaches
// into the middle columns only; the cell spans every column up to the rules that stand
// beside its text.
struct ColumnSpans {
    struct Params {
        double contrast = 10;         // how much darker (lighter) than the pixels either side a rule's pixel is
        double reach = 3;             // the pixels compared lie this far from it at most
        double drawnShare = 0.5;   // of the text's pixel rows, the share a rule drawn there covers
        double rowHeaderWidth = 3;  // text heights: a first column narrower holds row numbers
        double ruleReach = 0.5;    // text heights from a column edge its rule stands
        double crossing = 0.5;     // text heights a text reaches past a rule's place on both sides to run across it

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"contrast", &Params::contrast},
                                                     {"reach", &Params::reach},
                                                     {"drawnShare", &Params::drawnShare},
                                                     {"rowHeaderWidth", &Params::rowHeaderWidth},
                                                     {"ruleReach", &Params::ruleReach},
                                                     {"crossing", &Params::crossing}});
        }
    };

    // Each cell widened over the empty cells beside it in its row (leftwards not into a
    // first column narrower than rowHeaderWidth) while the column rule
    // between (one of rules, the x of the column rules drawn down the table) is missing across
    // the cell's text. columns are the table's column bands, grey the page's greys (width *
    // height), h the text height. Returns the cells widened.
    static int apply(Table& table, const std::vector<TextGridEngine::Band>& columns, const std::vector<double>& rules,
                     const std::vector<std::uint8_t>& grey, int width, int height, double h, const Params& params);
};

}  // namespace VozudOzev
