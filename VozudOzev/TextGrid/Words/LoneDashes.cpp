#include "VozudOzev/TextGrid/Words/LoneDashes.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Repair/CellInk.hpp"
#include "VozudOzev/Repair/DashDetector.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace VozudOzev {

namespace {

bool dashesOnly(const std::u32string& cps)
{
    static constexpr std::u32string_view dashes = U"-\u2010\u2011\u2012\u2013\u2014\u2015\u2212";
    return std::all_of(cps.begin(), cps.end(), [](char32_t c) { return dashes.find(c) != std::u32string_view::npos; });
}

// The one blob the dash reading stood on, in image pixels.
std::optional<BBox> barOf(const Image& image, const BBox& box)
{
    const CellInk::Inside ink = CellInk::inside(image, box, CellInk::Rules::removed);
    std::optional<BBox> bar;
    for (const CellInk::Blob& b : ink.blobs) {
        if (b.touchesEdge || b.pixels < 3)
            continue;
        if (bar)
            return std::nullopt;
        bar = b.inImage(ink.x, ink.y);
    }
    return bar;
}

}  // namespace

int LoneDashes::read(std::vector<OCRLine>& lines, const Image& image, double h, const Tuning& p)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    int changed = 0;
    for (OCRLine& line : lines) {
        bool any = false;
        for (OCRWord& w : line.words) {
            const std::u32string cps = Unicode::decode(Unicode::trimmed(w.text));
            // A dash read as a dash stays as the reading has it; digits are never a dash.
            if (cps.empty() || static_cast<double>(Unicode::graphemes(w.text).size()) > p.maxLetters ||
                dashesOnly(cps) ||
                std::any_of(cps.begin(), cps.end(), [](char32_t c) { return Unicode::isNumber(c); }) || w.bbox.h < p.minHeight * h)
                continue;
            // Rules and neighbours reach the widened box's edges; the dash stands inside it.
            const BBox around{w.bbox.x - p.reach * h, w.bbox.y, w.bbox.w + 2 * p.reach * h, w.bbox.h};
            const std::optional<std::string> dash =
                DashDetector::detect(image, around, h, DashDetector::Specks::ignored, CellInk::Rules::removed);
            if (!dash)
                continue;
            const std::optional<BBox> bar = barOf(image, around);
            if (!bar)
                continue;
            w.text = *dash;
            w.bbox = BBox{bar->x, w.bbox.y, bar->w, w.bbox.h};
            w.confidence = std::min(w.confidence, p.confidence);
            w.rewritten = true;
            any = true;
            ++changed;
        }
        if (any)
            rejoinWords(line);
    }
    return changed;
}

}  // namespace VozudOzev
