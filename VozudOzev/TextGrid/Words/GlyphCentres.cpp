/*
 * Finds where the glyphs of one line's words stand: inkAboveFoot masks the ink over the words'
 * joint span with the rows at the foot cut off, and glyphCentres hands the centre of each run of
 * inked columns to the word whose slack-widened box holds it. Runs that no box holds are dropped.
 */
#include "VozudOzev/TextGrid/Words/GlyphCentres.hpp"

#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>

namespace VozudOzev {

// Pixels a side of the ink a line needs before its glyphs can be told apart.
constexpr int minMaskSide = 3;

std::optional<InkMask> inkAboveFoot(const Image& image, const std::vector<OCRWord>& words, double h, const GlyphInk& t)
{
    if (words.empty())
        return std::nullopt;
    const double slack = std::max(1.0, t.boxSlack * h);
    double top = words.front().bbox.y;
    double bottom = words.front().bbox.maxY();
    for (const OCRWord& w : words) {
        top = std::min(top, w.bbox.y);
        bottom = std::max(bottom, w.bbox.maxY());
    }
    // With top 10, bottom 30 and footShare 0.2 the foot is at 26, so rows 26 to 30 are left out of
    // the mask.
    const double foot = bottom - t.footShare * (bottom - top);
    // The mask runs from the first word's left to the last word's right, so the words must come
    // left to right.
    const double x0 = words.front().bbox.x - slack;
    InkMask mask = InkMask::of(image, BBox{x0, top, words.back().bbox.maxX() + slack - x0, foot - top}, t.inkShare);
    if (mask.width < minMaskSide || mask.height < minMaskSide)
        return std::nullopt;
    return mask;
}

std::vector<std::vector<double>> glyphCentres(const Image& image, const std::vector<OCRWord>& words, double h,
                                              const GlyphInk& t)
{
    std::vector<std::vector<double>> out(words.size());
    const std::optional<InkMask> mask = inkAboveFoot(image, words, h, t);
    if (!mask)
        return out;
    const double slack = std::max(1.0, t.boxSlack * h);
    for (const InkMask::ColumnRun& run : mask->columnRuns()) {
        const double centre = 0.5 * (run.from + run.to);
        for (size_t i = 0; i < words.size(); ++i)
            if (centre >= words[i].bbox.x - slack && centre <= words[i].bbox.maxX() + slack) {
                out[i].push_back(centre);
                // A centre inside the slack of two boxes goes to the leftmost of them only.
                break;
            }
    }
    return out;
}

}  // namespace VozudOzev
