/*
 * Sorts the positions and folds each chain of neighbours at most gap apart into one separator at
 * the chain's mean.
 */
#include "VozudOzev/TextGrid/Separators/SeparatorPositions.hpp"

#include <algorithm>
#include <cstddef>

namespace VozudOzev::SeparatorPositions {

std::vector<double> merged(std::vector<double> positions, double gap)
{
    std::sort(positions.begin(), positions.end());
    std::vector<double> out;
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        // Steps are measured to the previous position, so a chain can span more than gap: with gap
        // 2, the positions 10, 11, 12.5 and 20 give 11.17 and 20.
        if (count > 0 && positions[i] - positions[i - 1] > gap) {
            out.push_back(sum / count);
            sum = 0;
            count = 0;
        }
        sum += positions[i];
        ++count;
    }
    if (count > 0)
        out.push_back(sum / count);
    return out;
}

}  // namespace VozudOzev::SeparatorPositions
