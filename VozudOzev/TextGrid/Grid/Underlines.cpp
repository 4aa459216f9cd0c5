#include "VozudOzev/TextGrid/Grid/Underlines.hpp"

#include "VozudOzev/TextGrid/Grid/RowSpans.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev::Underlines {

bool only(const Image& image, const std::vector<OCRLine>& lines, const BBox& extent, double y, double h,
          double length, const Settings& p)
{
    if (!(h > 0) || !std::isfinite(y))
        return false;
    const std::vector<RowSpans::Run> runs =
        RowSpans::ruleRuns(image, extent, y - p.band, y + p.band, std::max(2.0, p.minRun * h));
    double thin = 0;
    for (const RowSpans::Run& run : runs)
        thin += run.x1 - run.x0;
    if (runs.empty() || thin < length)
        return false;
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
