/*
 * Chooses the level at which a 256-level grey histogram splits into two sides, by Otsu's
 * criterion, and counts a band's grey levels into such a histogram. fillerToMatch searches for
 * rows of one grey level whose pixels, added to a histogram, make `of` give the wanted split,
 * recomputing `of` after each added row.
 */
#include "VozudOzev/Platform/GreyThreshold.hpp"

#include <cstddef>

namespace VozudOzev {

GreyThreshold GreyThreshold::of(const Histogram& histogram)
{
    double total = 0;
    double sum = 0;
    for (int level = 0; level < 256; ++level) {
        total += double(histogram[level]);
        sum += double(level) * double(histogram[level]);
    }
    // The level parting the histogram with the largest variance between its sides, the
    // first of equals; the products in the recogniser's order, so near-equal levels rank alike.
    GreyThreshold best;
    double bestSpread = 0;
    double below = 0;
    double belowSum = 0;
    // A split at 255 would leave nothing above it, so t stops at 254; once `above` is zero every
    // higher level is empty as well, and the loop ends.
    for (int t = 0; t < 255; ++t) {
        below += double(histogram[t]);
        belowSum += double(t) * double(histogram[t]);
        if (below == 0)
            continue;
        const double above = total - below;
        if (above == 0)
            break;
        // Difference of the two sides' mean levels, squared and weighted by their pixel counts.
        // For 10 pixels at 0 and 10 at 200, t = 0 gives 200² × 10 × 10 = 4,000,000; each t up to
        // 199 gives the same, so strict `>` keeps 0, and fewerBelow is false since 10 is not under
        // 10.
        double spread = (sum - belowSum) / above - belowSum / below;
        spread *= spread * below * above;
        // The first split with pixels on both sides is taken even when its spread is zero, so any
        // histogram with two levels gets a level.
        if (best.level < 0 || spread > bestSpread) {
            bestSpread = spread;
            best.level = t;
            best.fewerBelow = below < total * 0.5;
        }
    }
    return best;
}

GreyThreshold::Histogram GreyThreshold::histogram(const std::vector<std::uint8_t>& grey, int width, int top, int bottom,
                                                  std::int64_t extra, int background)
{
    Histogram h{};
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row = grey.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            ++h[row[x]];
    }
    // Masked so that any background value indexes within the 256 levels.
    h[background & 255] += extra;
    return h;
}

GreyThreshold::Filler GreyThreshold::fillerToMatch(const Histogram& histogram, const GreyThreshold& wanted,
                                                  int background, std::int64_t rowPixels, int maxRows)
{
    if (of(histogram) == wanted || wanted.level < 0)
        return {};
    const int bg = background & 255;
    // Candidates in order: the background, then the levels halfway and a quarter of the way from
    // just above `wanted` to it. For wanted 120 and background 250 these are 250, 185 and 217.
    for (const int level : {bg, (wanted.level + 1 + bg) / 2, (wanted.level + 1 + 3 * bg) / 4}) {
        if (level == wanted.level || (level < wanted.level) != (bg < wanted.level))
            continue;  // it would be parted as ink
        Histogram h = histogram;
        // Rows pile up on one copy per candidate level, and the first count that matches is
        // returned, so an earlier candidate is taken whenever it matches at all.
        for (int rows = 1; rows <= maxRows; ++rows) {
            h[level] += rowPixels;
            if (of(h) == wanted)
                return {rows, level};
        }
    }
    return {};
}

}  // namespace VozudOzev
