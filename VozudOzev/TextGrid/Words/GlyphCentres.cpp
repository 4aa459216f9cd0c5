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
    std::vector<bool> inked(static_cast<size_t>(mask.width), false);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            inked[static_cast<size_t>(x)] = inked[static_cast<size_t>(x)] || mask.at(x, y);
    for (int x = 0; x < mask.width;) {
        if (!inked[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < mask.width && inked[static_cast<size_t>(end)])
            ++end;
        const double centre = mask.x0 + 0.5 * (x + end);
        for (size_t i = 0; i < words.size(); ++i)
            if (centre >= words[i].bbox.x - slack && centre <= words[i].bbox.maxX() + slack) {
                out[i].push_back(centre);
                break;
            }
        x = end;
    }
    return out;
}

}  // namespace VozudOzev
