/*
 * Turns reading boxes into whole-pixel spans clamped to the page, and measures the grey around a
 * box as the median of the pixels in the rows just above and below it.
 */
#include "VozudOzev/TextGrid/Words/GreyPage.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev {

GreyPage::Span GreyPage::span(const BBox& box) const
{
    // Floor on the left and ceil on the right cover partly touched pixels: x from 2.3 to 7.1
    // becomes columns [2, 8).
    return Span{std::clamp(static_cast<int>(std::floor(box.x)), 0, width),
                std::clamp(static_cast<int>(std::ceil(box.maxX())), 0, width),
                std::clamp(static_cast<int>(std::floor(box.y)), 0, height),
                std::clamp(static_cast<int>(std::ceil(box.maxY())), 0, height)};
}

int GreyPage::surrounding(int x0, int x1, int above, int below) const
{
    std::vector<int> values;
    for (int y : {above, below})
        if (y >= 0 && y < height)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                values.push_back(at(x, y));
    if (values.empty())
        return 255;
    // With an even count this takes the upper of the two middle values.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

}  // namespace VozudOzev
