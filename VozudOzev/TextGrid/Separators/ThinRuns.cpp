/*
 * Scans the flags for runs of set entries and returns the middle index of each run at most
 * maxWidth long.
 */
#include "VozudOzev/TextGrid/Separators/ThinRuns.hpp"

#include <cstddef>

namespace VozudOzev {

std::vector<double> thinRunMiddles(const std::vector<bool>& flags, int maxWidth)
{
    std::vector<double> out;
    size_t i = 0;
    while (i < flags.size()) {
        if (!flags[i]) {
            ++i;
            continue;
        }
        const size_t first = i;
        while (i < flags.size() && flags[i])
            ++i;
        if (static_cast<int>(i - first) <= maxWidth)
            out.push_back(static_cast<double>(first + i - 1) / 2);
    }
    return out;
}

}  // namespace VozudOzev
