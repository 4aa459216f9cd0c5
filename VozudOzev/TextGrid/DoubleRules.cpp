/*
 * Drops words that the reading made of the ink between two close vertical rules, and appends each
 * dropped word's box to removed.
 */
#include "VozudOzev/TextGrid/DoubleRules.hpp"

#include <algorithm>

namespace VozudOzev {

int DoubleRules::removeInk(std::vector<OCRLine>& lines, const std::vector<double>& rules, double h,
                           std::vector<BBox>& removed, const Params& params)
{
    std::vector<double> xs = rules;
    std::sort(xs.begin(), xs.end());
    auto ink = [&](const OCRWord& w) {
        // Only neighbouring sorted rules at most maxGap·h apart count; the word must reach both
        // within reach and overhang neither by more than reach plus h/2.
        for (size_t i = 0; i + 1 < xs.size(); ++i)
            if (xs[i + 1] - xs[i] <= params.maxGap * h && w.bbox.x <= xs[i] + params.reach &&
                w.bbox.maxX() >= xs[i + 1] - params.reach && w.bbox.x >= xs[i] - params.reach - 0.5 * h &&
                w.bbox.maxX() <= xs[i + 1] + params.reach + 0.5 * h)
                return true;
        return false;
    };
    return removeWords(lines, [&](const OCRWord& w) {
        if (!ink(w))
            return false;
        removed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
