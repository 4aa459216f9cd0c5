#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <cstdint>

#include <vector>

namespace VozudOzev {

// Column rules drawn along the edge of a shaded column or across shading: measured against
// the page's background the shading is ink too, and line and fill read as one bar too
// thick to be a rule. Against the pixels either side, the rule stands darker than both.
struct ShadedRules {
    double contrast = 40;     // how much darker than the pixels on both sides a rule's pixel is
    double maxThickness = 4;  // widest rule in pixels; the pixels compared lie just beyond it
    double bridge = 3;        // most consecutive pixels a rule may miss inside one run
    double minCoverage = 0.6; // of the text's height, a rule's run covers
    double sameRule = 0.5;    // text heights from a rule found already, a rule is that one

    static auto fields()
    {
        return std::to_array<PassField<ShadedRules>>({{"contrast", &ShadedRules::contrast},
                                                      {"maxThickness", &ShadedRules::maxThickness},
                                                      {"bridge", &ShadedRules::bridge},
                                                      {"minCoverage", &ShadedRules::minCoverage},
                                                      {"sameRule", &ShadedRules::sameRule}});
    }

    // x of each vertical rule whose run covers minCoverage of the extent's height, in the
    // page's greys (width * height).
    std::vector<double> vertical(const std::vector<std::uint8_t>& grey, int width, int height, const BBox& extent) const;
    std::vector<double> vertical(const Image& image, const BBox& extent) const;
};

}  // namespace VozudOzev
