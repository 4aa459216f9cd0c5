/*
 * Tells whether a table's column separators are doubled rules, as cell-spaced boxed tables draw
 * them. For each separator, doubled builds a profile of median greys across a window of reach
 * pixels either side of it, over the extent's rows. It then finds the span of ink columns within
 * that window. It reports two rules when a lighter column parts darker ink on both sides, or when
 * a wide span holds greys a step apart. holds computes the background once, counts the doubled
 * separators, and needs both a count and a share of them.
 */
#include "VozudOzev/TextGrid/Separators/BoxedCells.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VozudOzev {

namespace {

// The median grey of pixel column x over rows y0 to y1: text crossing a few rows drops out.
int medianGrey(const std::vector<std::uint8_t>& grey, int width, int x, int y0, int y1)
{
    std::vector<std::uint8_t> column;
    column.reserve(static_cast<size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y)
        column.push_back(grey[static_cast<size_t>(y) * width + x]);
    // The median sits at index size/2, the upper middle for an even count; callers pass y1 > y0 so
    // the column is never empty.
    std::nth_element(column.begin(), column.begin() + static_cast<std::ptrdiff_t>(column.size() / 2), column.end());
    return column[column.size() / 2];
}

}  // namespace

bool BoxedCells::doubled(const std::vector<std::uint8_t>& grey, int W, int H, const BBox& extent, double x,
                         int background) const
{
    const int y0 = std::clamp(static_cast<int>(std::ceil(extent.y)), 0, H);
    const int y1 = std::clamp(static_cast<int>(std::floor(extent.maxY())), 0, H);
    const int r = static_cast<int>(reach);
    const int cx = static_cast<int>(std::lround(x));
    // The whole window must lie inside the image, otherwise the separator is not doubled.
    if (y1 <= y0 || cx - r < 0 || cx + r >= W || grey.size() < static_cast<size_t>(W) * H)
        return false;
    std::vector<int> profile;
    for (int xi = cx - r; xi <= cx + r; ++xi)
        profile.push_back(medianGrey(grey, W, xi, y0, y1));
    const auto ink = [&](int g) { return std::abs(g - background) >= contrast; };
    const auto first = std::find_if(profile.begin(), profile.end(), ink);
    // base() of the reverse hit is one past the last ink column, so [first, last) is the inked
    // span.
    const auto last = std::find_if(profile.rbegin(), profile.rend(), ink).base();
    if (first == profile.end() || last - first < 2)
        return false;
    // Two rules apart: a pixel inside lighter than the ink either side of it.
    for (auto it = first + 1; it + 1 < last; ++it) {
        const int left = *std::min_element(first, it);
        const int right = *std::min_element(it + 1, last);
        if (*it - left >= minGap && *it - right >= minGap)
            return true;
    }
    // Two rules touching: wider than one line, of greys apart by a step.
    const auto [lo, hi] = std::minmax_element(first, last);
    return last - first >= static_cast<std::ptrdiff_t>(minWidth) && *hi - *lo >= minStep;
}

bool BoxedCells::holds(const std::vector<std::uint8_t>& grey, int W, int H, const BBox& extent,
                       const std::vector<double>& separators) const
{
    if (W < 1 || H < 1 || grey.size() < static_cast<size_t>(W) * H || separators.empty())
        return false;
    std::array<size_t, 256> histogram{};
    for (std::uint8_t v : grey)
        ++histogram[v];
    const int background = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    int doubledOnes = 0;
    for (double x : separators)
        doubledOnes += doubled(grey, W, H, extent, x, background) ? 1 : 0;
    // With 3 separators, 2 doubled pass (2 ≥ 2 and 2 ≥ 1.8); with 5 separators, 2 doubled fall
    // short of 3.
    return doubledOnes >= minDoubled &&
           static_cast<double>(doubledOnes) >= minShare * static_cast<double>(separators.size());
}

}  // namespace VozudOzev
