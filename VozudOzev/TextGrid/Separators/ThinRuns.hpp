#pragma once

#include <vector>

namespace VozudOzev {

// The middles (as indices) of the runs of set flags at most maxWidth long: where a thin line
// crosses a scan of flagged columns or rows.
std::vector<double> thinRunMiddles(const std::vector<bool>& flags, int maxWidth);

}  // namespace VozudOzev
