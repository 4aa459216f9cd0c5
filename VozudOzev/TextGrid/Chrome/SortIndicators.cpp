#include "VozudOzev/TextGrid/Chrome/SortIndicators.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace VozudOzev {

namespace {

// Whether the ink inside box is one filled triangle pointing up or down, or two stacked
// apart by blank rows: every ink row one run about a shared middle, the runs narrowing
// steadily to a point. Letters have hollows ("v", "w") or stems off the middle. Gives how
// many triangles it found in `count`.
bool drawnTriangles(const Image& image, const BBox& box, double h, const SortIndicators::Params& p,
                    size_t* count = nullptr)
{
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x)) - 1);
    const int x1 = std::min(image.width, static_cast<int>(std::ceil(box.maxX())) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y)) - 1);
    const int y1 = std::min(image.height, static_cast<int>(std::ceil(box.maxY())) + 1);
    if (x1 - x0 < 3 || y1 - y0 < 3 || image.rgb.size() < static_cast<size_t>(image.width) * image.height * 3)
        return false;
    auto grey = [&](int x, int y) {
        const std::uint8_t* p = image.pixel(x, y);
        return (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
    };
    // The background is the box's corner; ink is what lies past halfway to the strongest contrast.
    const int back = grey(x0, y0);
    int far = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            far = std::max(far, std::abs(grey(x, y) - back));
    if (far < p.inkContrast)
        return false;
    struct Run {
        int from, to;
    };
    std::vector<std::vector<Run>> blobs(1);
    for (int y = y0; y < y1; ++y) {
        std::vector<Run> runs;
        for (int x = x0; x < x1; ++x)
            if (2 * std::abs(grey(x, y) - back) > far) {
                if (!runs.empty() && runs.back().to == x)
                    runs.back().to = x + 1;
                else
                    runs.push_back({x, x + 1});
            }
        if (runs.size() > 1)
            return false;
        if (runs.empty()) {
            if (!blobs.back().empty())
                blobs.emplace_back();
            continue;
        }
        blobs.back().push_back(runs.front());
    }
    if (blobs.back().empty())
        blobs.pop_back();
    if (blobs.empty() || blobs.size() > 2)
        return false;
    for (const std::vector<Run>& blob : blobs) {
        int widest = 0;
        for (const Run& r : blob)
            widest = std::max(widest, r.to - r.from);
        const int first = blob.front().to - blob.front().from;
        const int last = blob.back().to - blob.back().from;
        // Big enough to be no accent or dot, and pointed at one end.
        if (blob.size() < 2 || widest < p.triangleWidth * h || std::min(first, last) > p.triangleTip * widest)
            return false;
        const bool widening = last > first;
        for (size_t i = 1; i < blob.size(); ++i) {
            const int a = blob[i - 1].to - blob[i - 1].from;
            const int b = blob[i].to - blob[i].from;
            if (widening ? b < a : b > a)
                return false;
            if (std::abs((blob[i].from + blob[i].to) - (blob[i - 1].from + blob[i - 1].to)) > p.triangleDrift)
                return false;
        }
    }
    if (count)
        *count = blobs.size();
    return true;
}

// The ink columns of the box as runs [from, to) in image x, blank columns between them.
std::vector<std::pair<int, int>> inkColumns(const Image& image, const BBox& box)
{
    const InkMask mask = InkMask::of(image, box);
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < mask.width; ++x) {
        bool inked = false;
        for (int y = 0; y < mask.height && !inked; ++y)
            inked = mask.at(x, y);
        if (!inked)
            continue;
        if (!runs.empty() && runs.back().second == mask.x0 + x)
            ++runs.back().second;
        else
            runs.emplace_back(mask.x0 + x, mask.x0 + x + 1);
    }
    return runs;
}

// A header word read with the drawn mark glued to one end ("+*Difference"): the non-letters
// at that end whose ink, apart from the letters' by a blank, is the mark go (as many as it
// has triangles: a dot read before it is the word's own), and the box shrinks to the
// letters' ink. Returns whether the word changed.
bool trimGluedMark(OCRWord& w, const Image& image, double h, const SortIndicators::Params& p)
{
    std::u32string cps = Unicode::decode(w.text);
    size_t lead = 0;
    while (lead < cps.size() && !Unicode::isLetter(cps[lead]))
        ++lead;
    size_t trail = 0;
    while (trail < cps.size() - lead && !Unicode::isLetter(cps[cps.size() - 1 - trail]))
        ++trail;
    if (lead == cps.size() || (lead == 0 && trail == 0))
        return false;
    const std::vector<std::pair<int, int>> runs = inkColumns(image, w.bbox);
    if (runs.size() < 2)
        return false;
    size_t triangles = 0;
    auto isMark = [&](std::pair<int, int> run) {
        const BBox part{static_cast<double>(run.first), w.bbox.y, static_cast<double>(run.second - run.first), w.bbox.h};
        return part.w <= p.gluedMarkWidth * h && drawnTriangles(image, part, h, p, &triangles);
    };
    bool changed = false;
    if (lead > 0 && isMark(runs.front())) {
        cps.erase(0, std::min(lead, triangles));
        const double x = runs[1].first;
        w.bbox.w = w.bbox.maxX() - x;
        w.bbox.x = x;
        changed = true;
    } else if (trail > 0 && isMark(runs.back())) {
        cps.erase(cps.size() - std::min(trail, triangles));
        w.bbox.w = runs[runs.size() - 2].second - w.bbox.x;
        changed = true;
    }
    if (changed)
        w.text = Unicode::encode(cps);
    return changed;
}

// Whether the ink in the box closes in at least minPixels of page that no path of page from
// the box's edge reaches: a letter's counter.
bool closesInPage(const Image& image, const BBox& box, int minPixels)
{
    const InkMask mask = InkMask::of(image, box);
    if (mask.empty())
        return false;
    std::vector<bool> reached(mask.ink.size(), false);
    std::vector<std::pair<int, int>> todo;
    auto visit = [&](int x, int y) {
        const size_t i = static_cast<size_t>(y) * mask.width + x;
        if (x < 0 || y < 0 || x >= mask.width || y >= mask.height || mask.ink[i] || reached[i])
            return;
        reached[i] = true;
        todo.emplace_back(x, y);
    };
    for (int x = 0; x < mask.width; ++x) {
        visit(x, 0);
        visit(x, mask.height - 1);
    }
    for (int y = 0; y < mask.height; ++y) {
        visit(0, y);
        visit(mask.width - 1, y);
    }
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    int closed = 0;
    for (size_t i = 0; i < mask.ink.size(); ++i)
        closed += !mask.ink[i] && !reached[i] ? 1 : 0;
    return closed >= minPixels;
}

}  // namespace

int SortIndicators::remove(std::vector<OCRLine>& lines, double h, const Params& p, const Image* image)
{
    double top = std::numeric_limits<double>::infinity();
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            top = std::min(top, w.bbox.midY());
    // The header row: words whose middle lies within half a line of the topmost one.
    auto inTopRow = [&](const OCRWord& w) { return w.bbox.midY() <= top + p.rowReach * (h + w.bbox.h); };
    std::vector<BBox> header;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            if (inTopRow(w))
                header.push_back(w.bbox);
    // The word before, in any line of the header row (the reading may start a line at the arrow).
    auto gapBefore = [&](const OCRWord& w) {
        double gap = std::numeric_limits<double>::infinity();
        for (const BBox& b : header)
            if (b.maxX() <= w.bbox.x + 1 && !(b == w.bbox))
                gap = std::min(gap, w.bbox.x - b.maxX());
        return gap;
    };
    // The mark ends its header cell: a word close after it makes it a letter of a phrase ("a AND b").
    auto gapAfter = [&](const OCRWord& w) {
        double gap = std::numeric_limits<double>::infinity();
        for (const BBox& b : header)
            if (b.x >= w.bbox.maxX() - 1 && !(b == w.bbox))
                gap = std::min(gap, b.x - w.bbox.maxX());
        return gap;
    };
    return removeWords(lines, [&](const OCRWord& w) {
        const bool small = Unicode::graphemes(w.text).size() == 1 && w.bbox.h <= p.strayHeight * h &&
                           w.bbox.w <= p.strayWidth * h;
        const double gap = small && inTopRow(w) ? gapBefore(w) : 0;
        return std::isfinite(gap) && gap >= p.strayGap * h && gapAfter(w) >= p.strayGap * h &&
               !(image && closesInPage(*image, w.bbox, p.minCounter));
    });
}

int SortIndicators::removeDrawn(std::vector<OCRLine>& lines, const Image& image, double h, const Params& p)
{
    std::vector<const OCRWord*> words;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            words.push_back(&w);
    std::sort(words.begin(), words.end(), [](const OCRWord* a, const OCRWord* b) { return a->bbox.midY() < b->bbox.midY(); });
    // The header row: the first row of words (middles within half a line) with a gap of
    // more than headerGap between neighbours.
    std::optional<std::pair<double, double>> header;
    for (size_t i = 0; i < words.size() && !header;) {
        size_t j = i;
        while (j < words.size() && words[j]->bbox.midY() - words[i]->bbox.midY() <= p.rowReach * h)
            ++j;
        std::vector<BBox> row;
        for (size_t k = i; k < j; ++k)
            row.push_back(words[k]->bbox);
        std::sort(row.begin(), row.end(), [](const BBox& a, const BBox& b) { return a.x < b.x; });
        double reach = row.front().maxX();
        for (size_t k = 1; k < row.size() && !header; ++k) {
            if (row[k].x - reach > p.headerGap * h)
                header = std::make_pair(words[i]->bbox.midY() - p.rowReach * h, words[j - 1]->bbox.midY() + p.rowReach * h);
            reach = std::max(reach, row[k].maxX());
        }
        i = j;
    }
    if (!header)
        return 0;
    auto hasLetter = [](const OCRWord& w) {
        const std::u32string cps = Unicode::decode(w.text);
        return std::any_of(cps.begin(), cps.end(), [](char32_t c) { return Unicode::isLetter(c); });
    };
    auto inHeader = [&](const OCRWord& w) { return w.bbox.midY() >= header->first && w.bbox.midY() <= header->second; };
    auto besideWord = [&](const OCRWord& w) {
        return std::any_of(words.begin(), words.end(), [&](const OCRWord* o) {
            const double gap = std::max(o->bbox.x - w.bbox.maxX(), w.bbox.x - o->bbox.maxX());
            // A label with letters, or the number column's "#" (a mark beside it is no label).
            const bool label = (hasLetter(*o) && Unicode::graphemes(o->text).size() > 1) || o->text.starts_with("#");
            return o != &w && inHeader(*o) && label && gap <= p.labelReach * h;
        });
    };
    std::vector<const OCRWord*> marks;
    for (const OCRWord* w : words)
        if (inHeader(*w) && Unicode::graphemes(w->text).size() == 1 && w->bbox.h <= p.markSize * h &&
            w->bbox.w <= p.markSize * h && besideWord(*w) && drawnTriangles(image, w->bbox, h, p))
            marks.push_back(w);
    const int taken =
        removeWords(lines, [&](const OCRWord& w) { return std::find(marks.begin(), marks.end(), &w) != marks.end(); });
    // The mark read glued to its label: the words lose its characters.
    int trimmed = 0;
    for (OCRLine& line : lines) {
        bool changed = false;
        for (OCRWord& w : line.words)
            if (inHeader(w) && hasLetter(w) && w.bbox.h <= p.gluedWordHeight * h && trimGluedMark(w, image, h, p)) {
                changed = true;
                ++trimmed;
            }
        if (changed)
            rejoinWords(line);
    }
    return taken + trimmed;
}

int SortIndicators::remove(std::vector<OCRLine>& lines, double h)
{
    return remove(lines, h, Params{});
}

int SortIndicators::remove(std::vector<OCRLine>& lines, const Image& image, double h)
{
    return remove(lines, h, Params{}, &image);
}

int SortIndicators::removeDrawn(std::vector<OCRLine>& lines, const Image& image, double h)
{
    return removeDrawn(lines, image, h, Params{});
}

}  // namespace VozudOzev
