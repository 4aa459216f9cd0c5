#pragma once

#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>

#include <vector>

namespace VozudOzev {

// A phrase whose word spaces run wide (a code snippet among proportional text, underlined
// links, "off|on" after a directive) leaves blanks that the other rows, shorter there, share:
// the shared gaps then cut it into columns that hold text in that one row or two alone. A
// text set far wider from a phrase of close-set words than their own spaces (a note column
// after a sentence) is a column still.
struct PhraseColumns {
    double maxRows = 2;      // a column holding text in no more rows than this ...
    double rowShare = 0.34;  // ... and in less than this share of the rows holding text
    double reach = 1.6;      // word heights: each of its texts this close behind the one before
    double widerBy = 2.5;    // ... and no wider than this many times the before text's widest word space
    double sameLine = 0.5;   // share of the shorter word's height two words of one line share

    static auto fields()
    {
        return std::to_array<PassField<PhraseColumns>>(
            {{"maxRows", &PhraseColumns::maxRows},
             {"rowShare", &PhraseColumns::rowShare},
             {"reach", &PhraseColumns::reach},
             {"widerBy", &PhraseColumns::widerBy},
             {"sameLine", &PhraseColumns::sameLine}});
    }

    // Joins into the column on its left each column without a header of its own whose few
    // texts each follow one there within `reach` word heights, with no ruling line
    // (`vertical`, x positions) between them; words: the page's words (none: their spaces
    // unknown). Returns how many columns were joined.
    static int join(Table& table, const std::vector<double>& vertical, const std::vector<BBox>& words,
                    double wordHeight, const PhraseColumns& p);
};

}  // namespace VozudOzev
