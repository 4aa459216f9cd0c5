/*
 * Finds the rows of the page that hold lines drawn in light grey on a light page. It takes the
 * darkest and the commonest grey inside each line's box, gives up unless at least half the lines
 * have dark ink on a light ground, then keeps lines whose darkest ink is light yet stands at least
 * 40 greys off their ground. Their padded row spans are sorted and merged, and a merged band is
 * dropped if any of its rows is mostly dark.
 */
#include "VozudOzev/TextGrid/Words/FaintLines.hpp"

#include "VozudOzev/Model/Median.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev {

std::vector<std::pair<int, int>> FaintLines::find(const Image& image, const std::vector<OCRLine>& lines) const
{
    const int W = image.width;
    const int H = image.height;
    if (W < 8 || H < 4 || image.rgb.size() < static_cast<size_t>(W) * H * 3 || lines.size() < 3)
        return {};
    const std::vector<std::uint8_t> grey = image.grey();
    // The darkest and the most common grey in each line's box.
    struct Ink {
        int darkest = 255;
        int ground = 255;
    };
    std::vector<Ink> inks;
    for (const OCRLine& line : lines) {
        Ink ink;
        const BBox& b = line.bbox;
        // A box with a non-finite edge keeps the default 255/255, which counts as neither dark nor
        // faint, and still takes its slot so that inks[i] matches lines[i].
        if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.w) || !std::isfinite(b.h)) {
            inks.push_back(ink);
            continue;
        }
        const int x0 = std::clamp(static_cast<int>(b.x), 0, W);
        const int x1 = std::clamp(static_cast<int>(std::ceil(b.maxX())), 0, W);
        const int y0 = std::clamp(static_cast<int>(b.y), 0, H);
        const int y1 = std::clamp(static_cast<int>(std::ceil(b.maxY())), 0, H);
        std::vector<int> counts(256, 0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const int g = grey[static_cast<size_t>(y) * W + x];
                ink.darkest = std::min(ink.darkest, g);
                ++counts[static_cast<size_t>(g)];
            }
        // On a tie, max_element keeps the first, so the darker grey wins.
        ink.ground = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
        inks.push_back(ink);
    }
    // Only on a light page whose text is mostly dark.
    const auto dark = std::count_if(inks.begin(), inks.end(), [&](const Ink& i) { return i.darkest < darkInk && i.ground >= 180; });
    // With 5 lines and 2 dark, 4 < 5 and nothing is found; with 3 dark, 6 ≥ 5 and the search goes
    // on.
    if (2 * dark < static_cast<long>(inks.size()))
        return {};
    std::vector<std::pair<int, int>> bands;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Ink& ink = inks[i];
        // For example, darkest 120 on ground 200 is faint; darkest 185 on 200 (15 apart) is bare
        // page and is skipped.
        if (ink.darkest < faintInk || ink.ground < 180 || ink.ground - ink.darkest < 40)
            continue;
        const BBox& b = lines[i].bbox;
        // A 12-pixel line gets 4 rows each side, and any line under 6 pixels gets 2.
        const int pad = std::max(2, static_cast<int>(b.h / 3));
        bands.emplace_back(std::max(0, static_cast<int>(b.y) - pad), std::min(H, static_cast<int>(std::ceil(b.maxY())) + pad));
    }
    std::sort(bands.begin(), bands.end());
    std::vector<std::pair<int, int>> out;
    for (const auto& band : bands) {
        // Bands are sorted by first row, so a band starting at or before the last one's end joins
        // it.
        if (!out.empty() && band.first <= out.back().second)
            out.back().second = std::max(out.back().second, band.second);
        else
            out.push_back(band);
    }
    // A band reaching into a filled bar is no faint text on a light page: the bar's light
    // text was read inverted already.
    std::erase_if(out, [&](const std::pair<int, int>& band) {
        std::vector<double> row(static_cast<size_t>(W));
        for (int y = band.first; y < band.second; ++y) {
            for (int x = 0; x < W; ++x)
                row[static_cast<size_t>(x)] = grey[static_cast<size_t>(y) * W + x];
            // An upper median under 180 means at least half the row is darker than the page: a
            // filled bar.
            if (upperMedian(row) < 180)
                return true;
        }
        return false;
    });
    return out;
}

}  // namespace VozudOzev
