/*
 * Over the extent's rows, each column x keeps its longest vertical run of pixels darker, by
 * contrast, than the lightest pixel within maxThickness+1 on each side, with short misses bridged.
 * Neighbouring columns whose run reaches the needed length form a group, and each group at most
 * maxThickness wide gives its middle x.
 */
#include "VozudOzev/TextGrid/ShadedRules.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev {

std::vector<double> ShadedRules::vertical(const Image& image, const BBox& extent, double minCoverage) const
{
    const int W = image.width;
    const int H = image.height;
    if (W < 3 || H < 1 || image.rgb.size() < static_cast<size_t>(W) * H * 3 || !std::isfinite(extent.y) ||
        !std::isfinite(extent.h) || maxThickness < 1)
        return {};
    const int y0 = std::clamp(static_cast<int>(std::floor(extent.y)), 0, H);
    const int y1 = std::clamp(static_cast<int>(std::ceil(extent.maxY())), 0, H);
    // With 100 rows and minCoverage 0.9, a run must reach 90 pixels; zero coverage or an empty
    // span returns nothing.
    const double need = (y1 - y0) * minCoverage;
    if (!(need > 0))
        return {};
    const std::vector<std::uint8_t> grey = image.grey();
    // One past the widest rule, so the compared pixels lie outside it.
    const int reach = maxThickness + 1;
    std::vector<long> best(static_cast<size_t>(W), 0);
    std::vector<long> run(static_cast<size_t>(W), 0);
    std::vector<long> gap(static_cast<size_t>(W), 0);
    // Only over the text's rows: a rule that counts covers most of them.
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = grey.data() + static_cast<size_t>(y) * W;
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
            if (v + contrast <= left && v + contrast <= right) {
                // Misses bridged inside the run count toward its length: two misses, then a hit,
                // add three.
                run[i] += gap[i] + 1;
                gap[i] = 0;
                best[i] = std::max(best[i], run[i]);
            } else if (run[i] > 0 && ++gap[i] > bridge) {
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
        // Wider groups are shading or fill, not a rule.
        if (x - first <= maxThickness)
            positions.push_back(0.5 * (first + x - 1));
    }
    return positions;
}

}  // namespace VozudOzev
