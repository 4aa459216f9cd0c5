/*
 * Finds vertical rules by comparing each pixel with the lightest pixel just beyond a rule's width
 * on either side, so shading beside a rule does not hide it. For each column, runs of darker
 * pixels over the extent's rows are bridged across short gaps, and the longest run is kept.
 * Adjacent columns whose longest run reaches the needed coverage form a group. A group no wider
 * than maxThickness gives one rule at its middle.
 */
#include "VozudOzev/TextGrid/Separators/ShadedRules.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev {

std::vector<double> ShadedRules::vertical(const Image& image, const BBox& extent) const
{
    if (image.width < 3 || image.height < 1 || image.rgb.size() < static_cast<size_t>(image.width) * image.height * 3)
        return {};
    return vertical(image.grey(), image.width, image.height, extent);
}

std::vector<double> ShadedRules::vertical(const std::vector<std::uint8_t>& grey, int W, int H, const BBox& extent) const
{
    const int thickness = static_cast<int>(maxThickness);
    const int gapMax = static_cast<int>(bridge);
    const int dark = static_cast<int>(contrast);
    if (W < 3 || H < 1 || grey.size() < static_cast<size_t>(W) * H || !std::isfinite(extent.y) ||
        !std::isfinite(extent.h) || thickness < 1)
        return {};
    const int y0 = std::clamp(static_cast<int>(std::floor(extent.y)), 0, H);
    const int y1 = std::clamp(static_cast<int>(std::ceil(extent.maxY())), 0, H);
    // With 100 text rows and minCoverage 0.6, a column's longest run must reach 60 pixels.
    const double need = (y1 - y0) * minCoverage;
    if (!(need > 0))
        return {};
    // One pixel past the widest rule, so that a rule maxThickness wide is compared with what lies
    // beside it and not with its own ink.
    const int reach = thickness + 1;
    std::vector<long> best(static_cast<size_t>(W), 0);
    std::vector<long> run(static_cast<size_t>(W), 0);
    std::vector<long> gap(static_cast<size_t>(W), 0);
    // Only over the text's rows: a rule that counts covers most of them.
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = grey.data() + static_cast<size_t>(y) * W;
        // The first and last columns are never scanned, so their best run stays 0.
        for (int x = 1; x + 1 < W; ++x) {
            // The lightest pixel within reach on each side: a rule's own width aside, that
            // is the shading or background beside it.
            int left = 0;
            int right = 0;
            for (int d = 1; d <= reach; ++d) {
                left = std::max(left, static_cast<int>(row[std::max(x - d, 0)]));
                right = std::max(right, static_cast<int>(row[std::min(x + d, W - 1)]));
            }
            const int v = row[x];
            const size_t i = static_cast<size_t>(x);
            if (v + dark <= left && v + dark <= right) {
                // A dark pixel after a bridged gap counts the gap into the run: dark, two light,
                // dark gives a run of 4.
                run[i] += gap[i] + 1;
                gap[i] = 0;
                best[i] = std::max(best[i], run[i]);
            } else if (run[i] > 0 && ++gap[i] > gapMax) {
                run[i] = 0;
                gap[i] = 0;
            }
        }
    }
    std::vector<double> positions;
    for (int x = 0; x < W;) {
        if (static_cast<double>(best[static_cast<size_t>(x)]) < need) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < W && static_cast<double>(best[static_cast<size_t>(x)]) >= need)
            ++x;
        // Wider groups are bars or fills, not rules; columns 10 to 12 give a rule at 11.
        if (x - first <= thickness)
            positions.push_back(0.5 * (first + x - 1));
    }
    return positions;
}

}  // namespace VozudOzev
