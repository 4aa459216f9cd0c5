#pragma once

#include <vector>

namespace VozudOzev::SeparatorPositions {

// Positions closer than `gap` are one separator, at their mean.
std::vector<double> merged(std::vector<double> positions, double gap);

}  // namespace VozudOzev::SeparatorPositions
