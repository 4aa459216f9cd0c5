#pragma once

#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <vector>

namespace VozudOzev {

// Columns read from shared gaps tolerate a few rows running across a gap (a long value, a
// note); the edge then stands in the middle of the gap most rows leave, which a word of
// those few rows may cross, though the rows leave a blank every one of them shares a
// little to one side (a long left-aligned value ending just short of a right-aligned
// column). An edge is set into that blank, so that no word stands over it.
struct ClearGapEdges {
    // The columns with each inner edge that a word crosses moved into the nearest blank
    // between the two columns' text that no row's text crosses, at least minGap wide; the
    // rows are those the gaps were read from. moved counts the edges moved.
    static std::vector<TextGridEngine::Band> settled(const std::vector<TextGridEngine::Band>& columns,
                                                     const std::vector<TextGridEngine::Row>& rows, double minGap,
                                                     int& moved);
};

}  // namespace VozudOzev
