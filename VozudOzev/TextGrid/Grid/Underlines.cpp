#include "VozudOzev/TextGrid/Grid/Underlines.hpp"

#include "VozudOzev/TextGrid/Grid/RowSpans.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace VozudOzev::Underlines {

namespace {

// The line's own grey along row y from x0 to x1: the middle of its pixels, as an end's
// pixel may be blended with whatever it touches.
int lineColour(const std::vector<std::uint8_t>& grey, int W, int H, double x0, double x1, double y)
{
    const int cy = static_cast<int>(std::lround(y));
    const int a = std::max(0, static_cast<int>(std::lround(x0)));
    const int b = std::min(W, static_cast<int>(std::lround(x1)));
    if (cy < 0 || cy >= H || a >= b)
        return -1;
    std::vector<std::uint8_t> row(grey.begin() + static_cast<long>(cy) * W + a, grey.begin() + static_cast<long>(cy) * W + b);
    std::nth_element(row.begin(), row.begin() + static_cast<long>(row.size() / 2), row.end());
    return row[row.size() / 2];
}

// How many pixel rows the line's colour runs on unbroken up and down through row y in a
// column next to x within reach: the side of a box rising from its foot's end, or falling
// from its top's.
int sideAt(const std::vector<std::uint8_t>& grey, int W, int H, double x, double y, int reach, int colour,
           int tolerance)
{
    const int cx = static_cast<int>(std::lround(x));
    const int cy = static_cast<int>(std::lround(y));
    if (cx < 0 || cx >= W || cy < 0 || cy >= H || colour < 0)
        return 0;
    const auto like = [&](int c, int yy) { return std::abs(grey[static_cast<size_t>(yy) * W + c] - colour) <= tolerance; };
    int best = 0;
    for (int c = std::max(0, cx - reach); c <= std::min(W - 1, cx + reach); ++c) {
        int top = cy;
        while (top >= 0 && like(c, top))
            --top;
        int bottom = cy;
        while (bottom < H && like(c, bottom))
            ++bottom;
        best = std::max(best, bottom - top - 1);
    }
    return best;
}

}  // namespace

bool only(const Image& image, const std::vector<OCRLine>& lines, const BBox& extent, double y, double h,
          double length, const Settings& p)
{
    if (!(h > 0) || !std::isfinite(y))
        return false;
    const std::vector<std::uint8_t> grey = image.grey();
    const std::vector<RowSpans::Run> runs =
        RowSpans::ruleRuns(grey, image, extent, y - p.band, y + p.band, std::max(2.0, p.minRun * h));
    double thin = 0;
    for (const RowSpans::Run& run : runs)
        thin += run.x1 - run.x0;
    if (runs.empty() || thin < length)
        return false;
    const int sideReach = static_cast<int>(std::lround(p.sideReach));
    const int tolerance = static_cast<int>(p.sideColour);
    const double reach = p.reach * h;
    return std::all_of(runs.begin(), runs.end(), [&](const RowSpans::Run& run) {
        // The words standing on the run: their middle above it, their foot just above it.
        std::vector<BBox> on;
        for (const OCRLine& line : lines)
            for (const OCRWord& w : line.words)
                if (w.bbox.midY() < run.y && run.y < w.bbox.maxY() + p.below * h && w.bbox.x < run.x1 + reach &&
                    run.x0 - reach < w.bbox.maxX())
                    on.push_back(w.bbox);
        const bool starts =
            std::any_of(on.begin(), on.end(), [&](const BBox& b) { return std::abs(b.x - run.x0) <= reach; });
        const bool ends =
            std::any_of(on.begin(), on.end(), [&](const BBox& b) { return std::abs(b.maxX() - run.x1) <= reach; });
        if (!starts || !ends)
            return false;
        // A side running up or down from an end as tall as text: a box's foot or top.
        const int colour = lineColour(grey, image.width, image.height, run.x0, run.x1, run.y);
        const int side = std::max(sideAt(grey, image.width, image.height, run.x0, run.y, sideReach, colour, tolerance),
                                  sideAt(grey, image.width, image.height, run.x1 - 1, run.y, sideReach, colour, tolerance));
        if (side >= p.sideShare * h)
            return false;
        return covered(std::move(on), run.x0, run.x1, reach);
    });
}

bool covered(std::vector<BBox> on, double x0, double x1, double reach)
{
    std::sort(on.begin(), on.end(), [](const BBox& a, const BBox& b) { return a.x < b.x; });
    double reached = x0;
    for (const BBox& b : on) {
        if (b.x - reach > reached)
            return false;
        reached = std::max(reached, b.maxX() + reach);
    }
    return reached >= x1;
}

}  // namespace VozudOzev::Underlines
