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

// What a dash read together with the rule beside it comes back as: bars, dashes and the
// letters a bar and a level stroke make ("H", "L", "I"). Never a junction: "+" is a sign.
bool lookalike(const std::u32string& cps)
{
    static constexpr std::u32string_view marks = U"=_~HLIl[]!-\u2012\u2013\u2014\u2015\u2212";
    return std::all_of(cps.begin(), cps.end(), [](char32_t c) {
        return BorderText::isVerticalBorder(c) || marks.find(c) != std::u32string_view::npos;
    });
}

bool dashesOnly(const std::u32string& cps)
{
    static constexpr std::u32string_view dashes = U"-\u2010\u2011\u2012\u2013\u2014\u2015\u2212";
    return std::all_of(cps.begin(), cps.end(), [](char32_t c) { return dashes.find(c) != std::u32string_view::npos; });
}

// Whether a rule runs through the box at one of its ends.
bool ruleAtEdge(const Image& image, const BBox& box, double reach)
{
    const BorderText::RuleStrokes strokes;
    return BorderText::besideRule(image, box, box.x, reach, true, strokes) ||
           BorderText::besideRule(image, box, box.maxX(), reach, false, strokes);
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

// Whether strokes taken out as rules stood on both sides of the bar, in its rows: the
// crossbar of an "H" in a box of its own height, never a dash beside its cell's rule.
bool between(const CellInk::Inside& kept, const BBox& bar)
{
    const int x0 = static_cast<int>(std::lround(bar.x)) - kept.x;
    const int x1 = static_cast<int>(std::lround(bar.maxX())) - kept.x;
    const int y0 = std::max(0, static_cast<int>(std::lround(bar.y)) - kept.y);
    const int y1 = std::min(kept.height, static_cast<int>(std::lround(bar.maxY())) - kept.y);
    bool left = false;
    bool right = false;
    for (int y = y0; y < y1; ++y)
        for (int c = 0; c < kept.width; ++c)
            if (kept.at(c, y)) {
                left = left || c < x0;
                right = right || c >= x1;
            }
    return left && right;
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
                dashesOnly(cps) || w.bbox.h < p.minHeight * h)
                continue;
            // A box taller than any letter with a rule at its edge: the rule with the dash
            // reads as anything ("+", "KH", "r"), and the ink decides there.
            if (!lookalike(cps) && (w.bbox.h < p.ruleHeight * h || !ruleAtEdge(image, w.bbox, p.reach * h)))
                continue;
            // Rules and neighbours reach the widened box's edges; the dash stands inside it.
            const BBox around{w.bbox.x - p.reach * h, w.bbox.y, w.bbox.w + 2 * p.reach * h, w.bbox.h};
            // Ink through the whole box is the rule, which a pixel of grey may join to the
            // dash: it goes, on one side of the bar only.
            const CellInk::Rules rules = CellInk::Rules::removed;
            const std::optional<std::string> dash = DashDetector::detect(image, around, h, DashDetector::Specks::ignored, rules);
            if (!dash)
                continue;
            const std::optional<BBox> bar = barOf(image, around, rules);
            if (!bar || between(CellInk::inside(image, around), *bar))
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
