/*
 * Marks which pixels of a page box are ink, from an RGB image or from a grey buffer, and answers
 * questions on that mask. Both `of` overloads clamp the box to the page, collect the box's greys,
 * and hand them to `mark`, which sets the threshold from the strongest contrast against the page
 * level. rowCount, columnRuns and components read the finished mask, while contrastIn and
 * commonestGrey work directly on a grey page.
 */
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace VozudOzev {

namespace {

// The box clamped to a width x height page, as a mask with no ink yet; empty when nothing of
// it is on the page.
InkMask clamped(int width, int height, const BBox& box)
{
    InkMask m;
    if (width <= 0 || height <= 0 || !std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.w) ||
        !std::isfinite(box.h))
        return m;
    // Start edges are floored and end edges ceiled, then clamped into the page: x = 10.4 and w =
    // 5.2 give x0 = 10 and an end of 16, so width 6.
    const int x1 = static_cast<int>(std::clamp(std::ceil(box.maxX()), 0.0, static_cast<double>(width)));
    const int y1 = static_cast<int>(std::clamp(std::ceil(box.maxY()), 0.0, static_cast<double>(height)));
    m.x0 = static_cast<int>(std::clamp(std::floor(box.x), 0.0, static_cast<double>(width)));
    m.y0 = static_cast<int>(std::clamp(std::floor(box.y), 0.0, static_cast<double>(height)));
    // A box lying wholly off the page clamps to one edge and gets zero width or height.
    m.width = std::max(0, x1 - m.x0);
    m.height = std::max(0, y1 - m.y0);
    return m;
}

// Ink: the greys of the mask's box standing out from the page by share of the strongest
// contrast there.
void mark(InkMask& m, const std::vector<int>& grey, int page, double share)
{
    m.contrast = 0;
    for (int g : grey)
        m.contrast = std::max(m.contrast, std::abs(g - page));
    // A box of page alone has no ink, however its noise varies.
    const int threshold = std::max(24, static_cast<int>(share * m.contrast));
    m.ink.resize(grey.size());
    for (size_t i = 0; i < grey.size(); ++i)
        m.ink[i] = std::abs(grey[i] - page) >= threshold;
}

}  // namespace

InkMask InkMask::of(const Image& image, const BBox& box, double share)
{
    // Refused unless the buffer holds three bytes for every pixel of the stated size.
    if (image.rgb.size() < static_cast<size_t>(std::max(0, image.width)) * std::max(0, image.height) * 3)
        return {};
    InkMask m = clamped(image.width, image.height, box);
    if (m.empty())
        return m;
    std::vector<int> grey(static_cast<size_t>(m.width) * m.height);
    std::array<int, 256> histogram{};
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const std::uint8_t* p = image.pixel(m.x0 + x, m.y0 + y);
            // Integer luma with the 0.299, 0.587 and 0.114 weights, in 0 to 255.
            const int g = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
            grey[static_cast<size_t>(y) * m.width + x] = g;
            ++histogram[static_cast<size_t>(g)];
        }
    // The page level is the commonest grey inside the box, the lowest of equal counts.
    mark(m, grey, static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin()), share);
    return m;
}

InkMask InkMask::of(const std::vector<std::uint8_t>& grey, int width, int height, const BBox& box, int page,
                    double share)
{
    if (grey.size() < static_cast<size_t>(std::max(0, width)) * std::max(0, height))
        return {};
    InkMask m = clamped(width, height, box);
    if (m.empty())
        return m;
    std::vector<int> inside(static_cast<size_t>(m.width) * m.height);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            inside[static_cast<size_t>(y) * m.width + x] = grey[static_cast<size_t>(m.y0 + y) * width + m.x0 + x];
    mark(m, inside, page, share);
    return m;
}

int InkMask::rowCount(int y) const
{
    int n = 0;
    for (int x = 0; x < width; ++x)
        n += at(x, y) ? 1 : 0;
    return n;
}

std::vector<InkMask::ColumnRun> InkMask::columnRuns(std::optional<double> lineShare) const
{
    std::vector<bool> inked(static_cast<size_t>(std::max(0, width)), false);
    for (int y = 0; y < height; ++y) {
        // Rows inked across at least lineShare of the width are left out, so that a rule through
        // the box does not join every column: at width 10 and 0.8, a row with 8 ink pixels is
        // skipped.
        if (lineShare && rowCount(y) >= *lineShare * width)
            continue;
        for (int x = 0; x < width; ++x)
            inked[static_cast<size_t>(x)] = inked[static_cast<size_t>(x)] || at(x, y);
    }
    std::vector<ColumnRun> runs;
    for (int x = 0; x < width;) {
        if (!inked[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < width && inked[static_cast<size_t>(end)])
            ++end;
        // Runs are in page columns, end exclusive, in left-to-right order.
        runs.push_back({x0 + x, x0 + end});
        x = end;
    }
    return runs;
}

std::vector<InkMask::Component> InkMask::components() const
{
    std::vector<Component> out;
    std::vector<bool> seen(ink.size(), false);
    std::vector<std::pair<int, int>> stack;
    for (int sy = 0; sy < height; ++sy)
        for (int sx = 0; sx < width; ++sx) {
            const size_t si = static_cast<size_t>(sy) * width + sx;
            if (!ink[si] || seen[si])
                continue;
            Component c{sx, sy, sx, sy, 0};
            // Pixels are marked seen when pushed, so each is pushed once. Neighbours include
            // diagonals, and bounds are in mask coordinates with inclusive ends.
            seen[si] = true;
            stack.assign(1, {sx, sy});
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++c.pixels;
                c.x0 = std::min(c.x0, x);
                c.x1 = std::max(c.x1, x);
                c.y0 = std::min(c.y0, y);
                c.y1 = std::max(c.y1, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        const size_t ni = static_cast<size_t>(ny) * width + nx;
                        if (ink[ni] && !seen[ni]) {
                            seen[ni] = true;
                            stack.emplace_back(nx, ny);
                        }
                    }
            }
            out.push_back(c);
        }
    return out;
}

// Strongest difference from page over the half-open rectangle, 0 when it is empty; the rectangle
// must lie within the page, as nothing is clamped.
int InkMask::contrastIn(const std::vector<std::uint8_t>& grey, int width, int page, int x0, int y0, int x1, int y1)
{
    int strongest = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            strongest = std::max(strongest, std::abs(grey[static_cast<size_t>(y) * width + x] - page));
    return strongest;
}

int InkMask::commonestGrey(const std::vector<std::uint8_t>& grey)
{
    // Counts greys in 32 bins of 8 levels and returns the centre of the fullest one, the first of
    // equals: mostly 240 to 247 gives 244, and an empty page gives 4.
    std::array<int, 32> count{};
    for (const std::uint8_t g : grey)
        ++count[g / 8];
    return 8 * static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin()) + 4;
}

}  // namespace VozudOzev
