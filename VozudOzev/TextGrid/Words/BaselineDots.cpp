#include "VozudOzev/TextGrid/Words/BaselineDots.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Repair/CellInk.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

namespace VozudOzev {

namespace {

// What a few dots on the baseline are read as: quote marks, stops, a "u" or "v" or "n".
bool lookalike(const std::u32string& cps)
{
    static constexpr std::u32string_view marks = U"'\"`.\u00B4\u2018\u2019\u201C\u201D\u201E\u00B7uvn";
    return std::all_of(cps.begin(), cps.end(), [](char32_t c) { return marks.find(c) != std::u32string_view::npos; });
}

// The top of the words level with `w` on any line: the median top of those about as tall
// as the text (their feet are less sure: a box may reach into the rule below). Nothing when
// no such word stands beside it.
std::optional<double> topBeside(const std::vector<OCRLine>& lines, const OCRWord& w, double h)
{
    std::vector<double> tops;
    const double from = w.bbox.maxY() - 1.6 * h;
    const double to = w.bbox.maxY() - 0.4 * h;
    for (const OCRLine& line : lines)
        for (const OCRWord& o : line.words)
            if (&o != &w && o.bbox.h >= 0.6 * h && o.bbox.y > from && o.bbox.y < to)
                tops.push_back(o.bbox.y);
    if (tops.empty())
        return std::nullopt;
    return upperMedian(std::move(tops));
}

// The dots the ink around `box` shows, left to right, in image pixels; nothing unless all
// its ink is two or three dots a text height under `top`, close together.
std::optional<std::vector<BBox>> dotsOf(const Image& image, const BBox& box, double top, double h,
                                        const BaselineDots::Tuning& p)
{
    const BBox around{box.x - p.reach * h, top, box.w + 2 * p.reach * h, (1 + p.baseline) * h + 1};
    const CellInk::Inside ink = CellInk::inside(image, around, CellInk::Rules::removed);
    std::vector<BBox> dots;
    for (const CellInk::Blob& b : ink.blobs) {
        if (b.touchesEdge)
            return std::nullopt;
        const double longer = std::max(b.width(), b.height());
        const double shorter = std::min(b.width(), b.height());
        const BBox d = b.inImage(ink.x, ink.y);
        if (longer > std::max(2.0, p.maxDot * h) || longer > p.maxSquash * shorter + 1 ||
            std::abs(d.maxY() - top - h) > p.baseline * h)
            return std::nullopt;
        dots.push_back(d);
    }
    if (dots.size() < 2 || dots.size() > 3)
        return std::nullopt;
    std::sort(dots.begin(), dots.end(), [](const BBox& a, const BBox& b) { return a.x < b.x; });
    for (size_t i = 1; i < dots.size(); ++i)
        if (dots[i].x - dots[i - 1].maxX() > p.maxGap * h)
            return std::nullopt;
    return dots;
}

}  // namespace

int BaselineDots::read(std::vector<OCRLine>& lines, const Image& image, double h, const Tuning& p)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    struct Change {
        size_t line, word;
        std::string text;
        BBox box;
    };
    std::vector<Change> changes;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t i = 0; i < lines[l].words.size(); ++i) {
            const OCRWord& w = lines[l].words[i];
            const std::u32string cps = Unicode::decode(Unicode::trimmed(w.text));
            if (cps.empty() || static_cast<double>(cps.size()) > p.maxLetters || !lookalike(cps))
                continue;
            const std::optional<double> top = topBeside(lines, w, h);
            if (!top)
                continue;
            const std::optional<std::vector<BBox>> dots = dotsOf(image, w.bbox, *top, h, p);
            if (!dots)
                continue;
            const std::string text(dots->size(), '.');
            if (text == w.text)
                continue;
            BBox box = dots->front();
            for (const BBox& d : *dots)
                box = box.unite(d);
            changes.push_back({l, i, text, box});
        }
    // Applied after the search, so that each word's line height comes from the words as read.
    for (const Change& c : changes) {
        OCRWord& w = lines[c.line].words[c.word];
        w.text = c.text;
        w.bbox = c.box;
        w.confidence = std::min(w.confidence, p.confidence);
        w.rewritten = true;
        rejoinWords(lines[c.line]);
    }
    return static_cast<int>(changes.size());
}

}  // namespace VozudOzev
