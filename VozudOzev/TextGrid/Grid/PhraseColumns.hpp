#pragma once

#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>

#include <vector>

namespace VozudOzev {

// A phrase whose word spaces run wide (a code snippet among proportional text, underlined
// links, "off|on" after a directive) leaves blanks that the other rows, shorter there, share:
// the shared gaps then cut it into columns that hold text in that one row or two alone.
struct PhraseColumns {
    double maxRows = 2;      // a column holding text in no more rows than this ...
    double rowShare = 0.34;  // ... and in less than this share of the rows holding text
    double reach = 1.6;      // word heights: each of its texts this close behind the one before

    static auto fields()
    {
        return std::to_array<PassField<PhraseColumns>>(
            {{"maxRows", &PhraseColumns::maxRows}, {"rowShare", &PhraseColumns::rowShare}, {"reach", &PhraseColumns::reach}});
    }

    // Joins into the column on its left each column without a header of its own whose few
    // texts each follow one there within `reach` word heights, with no ruling line
    // (`vertical`, x positions) between them. Returns how many columns were joined.
    static int join(Table& table, const std::vector<double>& vertical, double wordHeight, const PhraseColumns& p);
};

}  // namespace VozudOzev
