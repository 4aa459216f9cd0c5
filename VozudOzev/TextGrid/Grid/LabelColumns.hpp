#pragma once

#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <array>
#include <optional>
#include <vector>

namespace VozudOzev {

// A few rows of a short label a word space before its value leave no blank wider than their
// word spaces, yet a reader sees two columns: the values start at one x, and either a
// row with no label starts there too (an empty first cell), or the labels end in a colon.
// Labels that all end in a colon show the column by themselves: a cell's padding after the
// longest label moves its value a little off the others' start, yet every label still ends
// before any value starts.
struct LabelColumns {
    struct Params {
        double minRows = 2;     // rows, at least ...
        double maxRows = 8;     // ... and at most: more rows show their gaps by themselves
        double maxWords = 2;    // words of a label, at most
        double alignment = 0.15;  // text heights: starts closer line up
        double colonShare = 0.5;  // share of the labels ending in a colon, at least, without an empty one
        double lineReach = 0.5;   // text heights: words whose middles stand further apart are on other lines
        double edgeReach = 1;     // text heights a colon cut may move a column edge the gaps found

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"minRows", &Params::minRows},
                                                     {"maxRows", &Params::maxRows},
                                                     {"maxWords", &Params::maxWords},
                                                     {"alignment", &Params::alignment},
                                                     {"colonShare", &Params::colonShare},
                                                     {"lineReach", &Params::lineReach},
                                                     {"edgeReach", &Params::edgeReach}});
        }
    };

    // The x between the labels and the values, if the rows read so. rows holds each row's
    // phrases, each phrase its words left to right; h is the text height. Labels or values
    // reading the same in every row line up by themselves and tell nothing; a row of several
    // lines was joined from wrapped text, and its lines' starts tell nothing either.
    static std::optional<double> cut(const std::vector<std::vector<TextGridEngine::Row>>& rows, double h,
                                     const Params& params);

    // The x between the labels and the values where every row (of minRows to maxRows, each
    // one line) starts with a label of at most maxWords words, its last ending in a colon, and
    // a value after it; the labels' rightmost end stands before the values' leftmost start,
    // and neither labels nor values read the same in every row.
    static std::optional<double> colonCut(const std::vector<std::vector<TextGridEngine::Row>>& rows, double h,
                                          const Params& params);
};

}  // namespace VozudOzev
