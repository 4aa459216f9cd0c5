#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// A number whose cell is wider than its digits: a thin digit the reading lost ("41" read
// "4"), or a value of the next row or column run into the cell. Digits are as wide as each
// other in nearly every font, so the table's own numbers give the width a digit takes; a
// cell whose ink holds room for another digit or more is doubtful. Nothing is rewritten.
struct WideNumbers {
    struct Tuning {
        double room = 0.7;  // digits' widths of ink beyond the digits read that make a cell doubtful
        double minDigits = 2;  // digits a cell has to measure the table's digit width
        double minSamples = 4; // cells that measure it, at least
        double maxHeight = 1.4; // of their median height a cell is tall at most: a taller box holds other ink

        static auto fields()
        {
            return std::to_array<PassField<Tuning>>(
                {{"room", &Tuning::room}, {"minDigits", &Tuning::minDigits}, {"minSamples", &Tuning::minSamples},
                 {"maxHeight", &Tuning::maxHeight}});
        }
    };

    // The boxes of the cells of plain digits whose ink is wider than their digits by `room`
    // digits or more. A box much taller than the others (a frame round a total, a second
    // line) holds other ink, and its width says nothing of its digits.
    static std::vector<BBox> find(const Table& table, const Tuning& p);
};

}  // namespace VozudOzev
