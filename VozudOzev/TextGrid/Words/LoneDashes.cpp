#include "VozudOzev/TextGrid/Words/LoneDashes.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Repair/CellInk.hpp"
#include "VozudOzev/Repair/DashDetector.hpp"
#include "VozudOzev/TextGrid/Separators/BorderText.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace VozudOzev {

namespace {

// What a dash read together with the rule beside it comes back as: rule and border
// characters, and the letters a bar and a level stroke make ("H", "L", "I").
bool lookalike(const std::u32string& cps)
{
    static constexpr std::u32string_view marks = U"=_~HLIl[]";
    return std::all_of(cps.begin(), cps.end(), [](char32_t c) {
        return BorderText::isBorder(c) || marks.find(c) != std::u32string_view::npos;
    });
}

bool dashesOnly(const std::u32string& cps)
{
    static constexpr std::u32string_view dashes = U"-\u2010\u2011\u2012\u2013\u2014\u2015\u2212";
    return std::all_of(cps.begin(), cps.end(), [](char32_t c) { return dashes.find(c) != std::u32string_view::npos; });
}

// The one blob the dash reading stood on, in image pixels.
std::optional<BBox> barOf(const Image& image, const BBox& box, CellInk::Rules rules)
{
    const CellInk::Inside ink = CellInk::inside(image, box, rules);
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

// Whether a stroke down the box runs through all of its rows and on past them, longer
// than minRun: a rule, where a letter's stem ends with the letter.
bool ruleThrough(const Image& image, const BBox& box, double minRun)
{
    const double reachY = minRun;
    const CellInk::Inside ink = CellInk::inside(image, BBox{box.x, box.y - reachY, box.w, box.h + 2 * reachY});
    if (ink.width == 0 || ink.height == 0)
        return false;
    const int r0 = std::clamp(static_cast<int>(std::lround(box.y)) - ink.y, 0, ink.height - 1);
    const int r1 = std::clamp(static_cast<int>(std::lround(box.maxY())) - ink.y - 1, r0, ink.height - 1);
    for (int c = 0; c < ink.width; ++c) {
        bool through = true;
        for (int y = r0; y <= r1 && through; ++y)
            through = ink.at(c, y);
        if (!through)
            continue;
        int top = r0;
        int bottom = r1;
        while (top > 0 && ink.at(c, top - 1))
            --top;
        while (bottom + 1 < ink.height && ink.at(c, bottom + 1))
            ++bottom;
        if (bottom - top + 1 >= minRun)
            return true;
    }
    return false;
}

}  // namespace

int LoneDashes::read(std::vector<OCRLine>& lines, const Image& image, double h, const Tuning& p)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    int changed = 0;
    for (OCRLine& line : lines) {
        std::vector<OCRWord> words;
        bool any = false;
        for (const OCRWord& w : line.words) {
            words.push_back(w);
            const std::u32string cps = Unicode::decode(Unicode::trimmed(w.text));
            // A dash read as a dash stays as the reading has it.
            if (cps.empty() || static_cast<double>(Unicode::graphemes(w.text).size()) > p.maxLetters ||
                dashesOnly(cps) || !lookalike(cps) || w.bbox.h < p.minHeight * h)
                continue;
            // Rules and neighbours reach the widened box's edges; the dash stands inside it.
            const BBox around{w.bbox.x - p.reach * h, w.bbox.y, w.bbox.w + 2 * p.reach * h, w.bbox.h};
            // A stroke through the box longer than any glyph is the rule, which a pixel of
            // grey may join to the dash: it goes. A letter's stem, as tall as a tight box,
            // stays.
            const CellInk::Rules rules =
                ruleThrough(image, around, p.ruleHeight * h) ? CellInk::Rules::removed : CellInk::Rules::kept;
            const std::optional<std::string> dash = DashDetector::detect(image, around, h, DashDetector::Specks::ignored, rules);
            if (!dash)
                continue;
            const std::optional<BBox> bar = barOf(image, around, rules);
            if (!bar)
                continue;
            // The bars read with the dash stay, on their side of it: the border passes count
            // them towards the column of bars the rule is.
            size_t first = 0;
            size_t last = cps.size();
            while (first < last && BorderText::isVerticalBorder(cps[first]))
                ++first;
            while (last > first && BorderText::isVerticalBorder(cps[last - 1]))
                --last;
            const std::u32string rest = cps.substr(first, last - first);
            const auto piece = [&](const std::string& text, double x0, double x1) {
                OCRWord b = w;
                b.text = text;
                b.bbox = BBox{x0, w.bbox.y, std::max(1.0, x1 - x0), w.bbox.h};
                return b;
            };
            words.pop_back();
            if (first > 0)
                words.push_back(piece(Unicode::encode(cps.substr(0, first)), w.bbox.x, std::max(w.bbox.x, bar->x - 1)));
            OCRWord& d = words.emplace_back(piece(!rest.empty() && dashesOnly(rest) ? Unicode::encode(rest) : *dash,
                                                  bar->x, bar->maxX()));
            d.confidence = std::min(w.confidence, p.confidence);
            d.rewritten = true;
            if (last < cps.size())
                words.push_back(piece(Unicode::encode(cps.substr(last)), std::min(w.bbox.maxX(), bar->maxX() + 1), w.bbox.maxX()));
            any = true;
            ++changed;
        }
        if (!any)
            continue;
        line.words = std::move(words);
        rejoinWords(line);
    }
    return changed;
}

}  // namespace VozudOzev
