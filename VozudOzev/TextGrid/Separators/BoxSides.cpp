/*
 * Finds the x of box sides that stand only in some rows of a table whose cells are each boxed. Row
 * rules are sorted, and each gap between two neighbouring rules tall enough to be a row is scanned
 * column by column inside an inset band. A column counts as drawn when nearly every pixel row of
 * the band is ink, and thin runs of drawn columns give side positions. Sides from every row are
 * then sorted and chained by closeness into one separator each.
 */
#include "VozudOzev/TextGrid/Separators/BoxSides.hpp"
#include "VozudOzev/TextGrid/Separators/ThinRuns.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VozudOzev {

namespace {

// The middles of runs of set flags no wider than maxWidth, offset by x0.
void runMiddles(const std::vector<bool>& flags, int x0, int maxWidth, std::vector<double>& out)
{
    for (double m : thinRunMiddles(flags, maxWidth))
        out.push_back(x0 + m);
}

}  // namespace

std::vector<double> BoxSides::columns(const std::vector<std::uint8_t>& grey, int W, int H, const BBox& extent,
                                      const std::vector<double>& rowRules, double h) const
{
    if (W < 1 || H < 1 || grey.size() < static_cast<size_t>(W) * H || !std::isfinite(extent.x) ||
        !std::isfinite(extent.w))
        return {};
    std::array<size_t, 256> histogram{};
    for (std::uint8_t v : grey)
        ++histogram[v];
    // The background is the most common grey, the lowest one on a tie.
    const int background = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    const int x0 = std::clamp(static_cast<int>(std::floor(extent.x)), 0, W);
    const int x1 = std::clamp(static_cast<int>(std::ceil(extent.maxX())), 0, W);
    std::vector<double> rules = rowRules;
    std::sort(rules.begin(), rules.end());
    std::vector<double> sides;
    // Neighbouring sorted rules bound one row; with h = 12, rules at 100 and 108 are 8 apart,
    // under minBand * h = 12, and are skipped.
    for (size_t i = 0; i + 1 < rules.size(); ++i) {
        if (rules[i + 1] - rules[i] < minBand * h)
            continue;
        // The inset keeps the rules' own ink out of the band: rules at 100 and 130 with inset 3
        // leave pixel rows 103 up to 127.
        const int y0 = std::clamp(static_cast<int>(std::ceil(rules[i] + inset)), 0, H);
        const int y1 = std::clamp(static_cast<int>(std::floor(rules[i + 1] - inset)), 0, H);
        if (y1 <= y0)
            continue;
        std::vector<bool> drawn(static_cast<size_t>(std::max(x1 - x0, 0)), false);
        for (int x = x0; x < x1; ++x) {
            int on = 0;
            for (int y = y0; y < y1; ++y)
                on += std::abs(static_cast<int>(grey[static_cast<size_t>(y) * W + x]) - background) >= contrast ? 1 : 0;
            // With 24 rows and drawnShare 0.95 the column needs 23 inked rows, so a letter's stem
            // that stops short of the padding fails.
            drawn[static_cast<size_t>(x - x0)] = on >= drawnShare * (y1 - y0);
        }
        runMiddles(drawn, x0, static_cast<int>(maxThickness), sides);
    }
    std::sort(sides.begin(), sides.end());
    // The two sides between neighbouring boxes, and the same side in several rows, are one.
    std::vector<double> out;
    size_t k = 0;
    while (k < sides.size()) {
        const double lo = sides[k];
        size_t j = k;
        // Each side within pairGap of the previous one joins the group, so 200, 204 and 209 chain
        // into one and give their middle, 204.5.
        while (j + 1 < sides.size() && sides[j + 1] - sides[j] <= pairGap)
            ++j;
        out.push_back((lo + sides[j]) / 2);
        k = j + 1;
    }
    return out;
}

}  // namespace VozudOzev
