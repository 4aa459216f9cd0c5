#pragma once

#include "VozudOzev/Model/BBox.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// A glyph drawn as rows of '#' (ink) and '.' on a white grey page with a margin of 3 pixels;
// box is the rows' extent grown by slack pixels on every side.
struct DrawnGlyph {
    std::vector<std::uint8_t> grey;
    int width = 0;
    int height = 0;
    VozudOzev::BBox box;
};

DrawnGlyph drawGlyph(const std::vector<std::string>& rows, double slack = 0);

}  // namespace TestSupport
