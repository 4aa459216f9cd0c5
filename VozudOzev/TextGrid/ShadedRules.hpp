#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <vector>

namespace VozudOzev {

// Column rules drawn along the edge of a shaded column or across shading: measured against
// the page's background the shading is ink too, and line and fill read as one bar too
// thick to be a rule. Against the pixels either side, the rule stands darker than both.
struct ShadedRules {
    int contrast = 40;     // how much darker than the pixels on both sides a rule's pixel is
    int maxThickness = 4;  // widest rule; the pixels compared lie just beyond it
    int bridge = 3;        // most consecutive pixels a rule may miss inside one run

    // x of each vertical rule whose run covers minCoverage of the extent's height.
    std::vector<double> vertical(const Image& image, const BBox& extent, double minCoverage) const;
};

}  // namespace VozudOzev
