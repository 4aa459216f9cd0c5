#include "VozudOzev/TextGrid/Words/GlyphCentres.hpp"

#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>

namespace VozudOzev {

std::vector<std::vector<double>> glyphCentres(const Image& image, const std::vector<OCRWord>& words, double h,
                                              const GlyphInk& t)
{
    std::vector<std::vector<double>> out(words.size());
    if (words.empty())
        return out;
    const double slack = std::max(1.0, t.boxSlack * h);
    double top = words.front().bbox.y;
    double bottom = words.front().bbox.maxY();
    for (const OCRWord& w : words) {
        top = std::min(top, w.bbox.y);
        bottom = std::max(bottom, w.bbox.maxY());
    }
    const double foot = bottom - t.footShare * (bottom - top);
    const double x0 = words.front().bbox.x - slack;
    const InkMask mask = InkMask::of(image, BBox{x0, top, words.back().bbox.maxX() + slack - x0, foot - top}, t.inkShare);
    if (mask.width < 3 || mask.height < 3)
        return out;
    for (const InkMask::ColumnRun& run : mask.columnRuns()) {
        const double centre = 0.5 * (run.from + run.to);
        for (size_t i = 0; i < words.size(); ++i)
            if (centre >= words[i].bbox.x - slack && centre <= words[i].bbox.maxX() + slack) {
                out[i].push_back(centre);
                break;
            }
    }
    return out;
}

}  // namespace VozudOzev
