/*
 * Finds the vertical reach of segments picked by index: the least top and greatest foot of their
 * boxes, each folded from an infinity that an empty list returns unchanged.
 */
#include "VozudOzev/TextGrid/Grid/SegmentExtent.hpp"

#include <algorithm>
#include <limits>

namespace VozudOzev::SegmentExtent {

double top(const std::vector<TextSegment>& segs, const std::vector<size_t>& ids)
{
    double y = std::numeric_limits<double>::infinity();
    for (size_t i : ids)
        y = std::min(y, segs[i].bbox.y);
    return y;
}

double bottom(const std::vector<TextSegment>& segs, const std::vector<size_t>& ids)
{
    double y = -std::numeric_limits<double>::infinity();
    for (size_t i : ids)
        y = std::max(y, segs[i].bbox.maxY());
    return y;
}

}  // namespace VozudOzev::SegmentExtent
