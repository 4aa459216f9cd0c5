#pragma once

#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace VozudOzev {

// Columns of numbers set side by side in proportional type may stand only a word space apart
// ("Age: 20 35 45 55 70" over "No. blind: 6 17 26 37 44"): every row reads as one phrase
// and the gaps the rows share are far wider. The words still show the columns: a blank that
// every row leaves, with numbers on both sides whose ends (or starts, or decimal points)
// line up row under row, or single words on both sides each starting in line. Running
// prose holds several words between such blanks and its words start in line only by
// chance; a number's thousands written apart ("12 345") line up too, so a blank before
// groups of three digits parts nothing.
struct AlignedNumberColumns {
    using Band = TextGridEngine::Band;

    struct Params {
        double minRows = 3;          // rows with numbers both sides of the blank
        double minBlank = 0.15;      // text heights: the blank every row leaves
        double alignment = 0.3;      // text heights: edges closer line up
        double alignedShare = 0.6;   // share of a side's cells that must line up
        double numberShare = 0.75;   // share of a side's cells that must hold numbers only (or single words)
        double wordAlignedShare = 0.9;  // share of a side's single words that must start in line

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"minRows", &Params::minRows},
                                                     {"minBlank", &Params::minBlank},
                                                     {"alignment", &Params::alignment},
                                                     {"alignedShare", &Params::alignedShare},
                                                     {"numberShare", &Params::numberShare},
                                                     {"wordAlignedShare", &Params::wordAlignedShare}});
        }
    };

    // rows: each row's words (any order); columns: the column bands left to right; h: the text
    // height. Returns, left to right, the x of each blank (its middle) that parts two columns
    // of numbers inside a band.
    static std::vector<double> cuts(const std::vector<std::vector<TextSegment>>& rows, const std::vector<Band>& columns,
                                    double h, const Params& params);

    // Whether the word reads as a number: digits, with signs, separators or a percent sign,
    // and no letter.
    static bool isNumber(std::string_view text);
};

}  // namespace VozudOzev
