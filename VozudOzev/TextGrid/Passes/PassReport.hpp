#pragma once

#include "VozudOzev/Model/BBox.hpp"

#include <string>
#include <vector>

namespace VozudOzev {

// What one pass did to a page: how many things it changed (words, lines, separators, cells,
// as the pass counts them), where, and the notes it leaves in the output.
struct PassReport {
    std::string pass;
    int changed = 0;
    std::vector<BBox> where;
    std::vector<std::string> notes;

    bool operator==(const PassReport&) const = default;
};

}  // namespace VozudOzev
