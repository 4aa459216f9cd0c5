#pragma once

#include "VozudOzev/Model/Table.hpp"

namespace VozudOzev {

// A header of several rows over the one rule drawn across the table's body: the first
// column's label standing in its last row, the rows above it empty there, is set at the foot
// of a cell spanning the whole header (the stub's label beside grouped column labels),
// anchored at the header's first row. Labels of the other columns may stand under a group
// label that spans them, and stay.
struct HeaderSpans {
    // headerRule is the y of the rule under the header. Returns how many cells came to span
    // the header (none or one).
    static int apply(Table& table, double headerRule);
};

}  // namespace VozudOzev
