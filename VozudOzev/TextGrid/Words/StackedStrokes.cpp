#include "VozudOzev/TextGrid/Words/StackedStrokes.hpp"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <cstdint>

namespace VozudOzev {

namespace {

// Text lines with a word whose inside the line at x runs through, of those whose middle
// stands between y0 and y1.
int wordsCrossed(const std::vector<OCRLine>& lines, double x, double y0 = -INFINITY, double y1 = INFINITY)
{
    int crossed = 0;
    for (const OCRLine& line : lines)
        crossed += std::any_of(line.words.begin(), line.words.end(),
                               [&](const OCRWord& w) {
                                   const double mid = w.bbox.y + 0.5 * w.bbox.h;
                                   return w.bbox.x + 1 < x && x < w.bbox.maxX() - 1 && y0 <= mid && mid <= y1;
                               })
                       ? 1
                       : 0;
    return crossed;
}

// Down column x, the pixels that differ from the background: the longest unbroken run of
// them, and the stretches of them no blank longer than maxGap breaks, each with how many
// there are and where the first and the last stand.
struct Stretch {
    int count = 0;
    int first = -1;
    int last = -1;
};

struct ColumnInk {
    int longest = 0;
    Stretch all;
    std::vector<Stretch> stretches;
};

// The shade of row y round column x: the median grey within reach on either side. A shaded
// body or header band is background to its letters and rules, not ink.
int shadeAt(const std::vector<std::uint8_t>& grey, int width, int x, int y, int reach, std::vector<std::uint8_t>& window)
{
    window.clear();
    const size_t row = static_cast<size_t>(y) * width;
    for (int c = std::max(0, x - reach); c <= std::min(width - 1, x + reach); ++c)
        window.push_back(grey[row + c]);
    auto middle = window.begin() + static_cast<std::ptrdiff_t>(window.size() / 2);
    std::nth_element(window.begin(), middle, window.end());
    return *middle;
}

ColumnInk inkDown(const std::vector<std::uint8_t>& grey, int width, int height, int x, int shadeReach, double maxGap)
{
    ColumnInk out;
    std::vector<std::uint8_t> window;
    int run = 0;
    for (int y = 0; y < height; ++y) {
        const int shade = shadeAt(grey, width, x, y, shadeReach, window);
        const bool ink = std::abs(static_cast<int>(grey[static_cast<size_t>(y) * width + x]) - shade) >= 10;
        run = ink ? run + 1 : 0;
        out.longest = std::max(out.longest, run);
        if (!ink)
            continue;
        if (out.stretches.empty() || y - out.stretches.back().last - 1 > maxGap)
            out.stretches.push_back({0, y, y});
        ++out.stretches.back().count;
        out.stretches.back().last = y;
        ++out.all.count;
        out.all.first = out.all.first < 0 ? y : out.all.first;
        out.all.last = y;
    }
    return out;
}

}  // namespace

std::vector<double> StackedStrokes::removed(const std::vector<double>& vertical, const Image& image,
                                            const std::vector<OCRLine>& lines, double minRun, double drawnShare,
                                            double maxGap, int shadeReach, int minCrossed, int& dropped)
{
    const int W = image.width;
    const int H = image.height;
    if (W < 1 || H < 1 || image.rgb.size() < static_cast<size_t>(W) * H * 3)
        return vertical;
    std::vector<double> kept;
    std::vector<std::uint8_t> grey;
    for (double x : vertical) {
        if (!std::isfinite(x) || wordsCrossed(lines, x) < minCrossed) {
            kept.push_back(x);
            continue;
        }
        if (grey.empty())
            grey = image.grey();
        // A line one or two pixels wide has its middle between them: look at both.
        bool drawn = false;
        for (int c = static_cast<int>(std::floor(x)); c <= static_cast<int>(std::ceil(x)); ++c) {
            if (c < 0 || c >= W)
                continue;
            const ColumnInk ink = inkDown(grey, W, H, c, shadeReach, maxGap);
            const auto dense = [&](const Stretch& s) {
                const int length = s.last - s.first + 1;
                return length >= minRun && static_cast<double>(s.count) >= drawnShare * static_cast<double>(length);
            };
            // A stretch through no words of its own is drawn, whatever words the column
            // meets past its ends.
            drawn = drawn || ink.longest >= minRun || dense(ink.all) ||
                    std::any_of(ink.stretches.begin(), ink.stretches.end(), [&](const Stretch& s) {
                        return dense(s) && wordsCrossed(lines, x, s.first, s.last) < 2;
                    });
        }
        if (drawn)
            kept.push_back(x);
        else
            ++dropped;
    }
    return kept;
}

}  // namespace VozudOzev
