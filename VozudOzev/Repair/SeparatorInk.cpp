#include "VozudOzev/Repair/SeparatorInk.hpp"

#include "VozudOzev/Repair/CellInk.hpp"
#include "VozudOzev/Model/Median.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VozudOzev::SeparatorInk {

namespace {

// A minus drawn so close to its digit that the two make one blob (small print): the
// blob's first columns hold nothing but a thin level bar at mid height, for a third of
// the text height at least, and a digit's width of ink follows.
bool startsWithMinus(const CellInk::Inside& ink, const CellInk::Blob& g, double top, double h)
{
    const double thin = std::max(2.0, 0.22 * h);
    int run = 0;
    double mids = 0;
    for (int x = g.x0; x <= g.x1; ++x) {
        int lo = -1;
        int hi = -1;
        for (int y = g.y0; y <= g.y1; ++y)
            if (ink.at(x, y)) {
                lo = lo < 0 ? y : lo;
                hi = y;
            }
        if (lo < 0 || hi - lo + 1 > thin)
            break;
        ++run;
        mids += (lo + hi) / 2.0;
    }
    if (run < std::max(2.0, 0.35 * h) || g.width() - run < 0.3 * h)
        return false;
    const double mid = mids / run;
    return mid >= top + 0.3 * h && mid <= top + 0.75 * h;
}

// The glyphs of text height and the digits' band: most glyphs share its top and baseline.
struct Band {
    CellInk::Inside ink;
    std::vector<CellInk::Blob> glyphs;  // copies: the band moves
    double top = 0;
    double base = 0;
    double h = 1;
};

std::optional<Band> bandOf(const Image& image, const BBox& box)
{
    // A little room around the words: a comma's tail can reach past a tight text box.
    const double pad = std::max(2.0, 0.2 * box.h);
    std::optional<Band> band(Band{CellInk::inside(image, {box.x - pad, box.y - pad, box.w + 2 * pad, box.h + 2 * pad}, CellInk::Rules::removed)});
    double tallest = 0;
    for (const CellInk::Blob& b : band->ink.blobs)
        if (!b.touchesEdge)
            tallest = std::max(tallest, double(b.height()));
    if (tallest < 5)
        return std::nullopt;
    std::vector<double> tops, bottoms;
    for (const CellInk::Blob& b : band->ink.blobs)
        if (!b.touchesEdge && b.height() >= 0.6 * tallest) {
            band->glyphs.push_back(b);
            tops.push_back(b.y0);
            bottoms.push_back(b.y1);
        }
    band->top = upperMedian(tops);
    band->base = upperMedian(bottoms);
    band->h = std::max(band->base - band->top + 1, 1.0);
    return band;
}

}  // namespace

std::optional<double> digitHeight(const Image& image, const BBox& box)
{
    const std::optional<Band> band = bandOf(image, box);
    if (!band || band->glyphs.size() < 2)
        return std::nullopt;
    return band->h;
}

std::optional<std::string> marks(const Image& image, const BBox& box)
{
    const std::optional<Band> band = bandOf(image, box);
    if (!band)
        return std::nullopt;
    const CellInk::Inside& ink = band->ink;
    const std::vector<CellInk::Blob>& glyphs = band->glyphs;
    const double top = band->top;
    const double base = band->base;
    const double h = band->h;
    const CellInk::Blob& first = *std::min_element(
        glyphs.begin(), glyphs.end(), [](const CellInk::Blob& a, const CellInk::Blob& b) { return a.x0 < b.x0; });
    // Text run together into one blob still shows a minus in front; its separators do not.
    if (glyphs.size() < 2)
        return startsWithMinus(ink, first, top, h) ? std::optional<std::string>("-") : std::nullopt;
    const double middle = top + 0.5 * h;
    std::vector<const CellInk::Blob*> found;
    for (const CellInk::Blob& b : ink.blobs) {
        if (b.touchesEdge || b.height() > 0.5 * h || b.width() > 0.45 * h || b.y0 < middle || b.y0 > base + 0.25 * h)
            continue;
        const double gap = 0.6 * h;
        const bool left = std::any_of(glyphs.begin(), glyphs.end(), [&](const CellInk::Blob& g) {
            return g.x1 < b.x0 + 1 && b.x0 - g.x1 <= gap && g.y1 <= base + 0.15 * h;
        });
        const bool right = std::any_of(glyphs.begin(), glyphs.end(), [&](const CellInk::Blob& g) {
            return g.x0 > b.x1 - 1 && g.x0 - b.x1 <= gap && g.y1 <= base + 0.15 * h;
        });
        if (left && right)
            found.push_back(&b);
    }
    std::sort(found.begin(), found.end(), [](const CellInk::Blob* a, const CellInk::Blob* b) { return a->x0 < b->x0; });
    std::string out;
    // A minus sign: a short level bar at mid height, a glyph after it and none just before.
    for (const CellInk::Blob& b : ink.blobs) {
        const double mid = (b.y0 + b.y1) / 2.0;
        if (b.touchesEdge || b.height() > std::max(2.0, 0.2 * h) || b.width() < 1.5 * b.height() ||
            b.width() < 0.2 * h || b.width() > 0.8 * h || mid < top + 0.3 * h || mid > top + 0.75 * h)
            continue;
        const double gap = 0.6 * h;
        const bool after = std::any_of(glyphs.begin(), glyphs.end(), [&](const CellInk::Blob& g) {
            return g.x0 > b.x1 - 1 && g.x0 - b.x1 <= gap;
        });
        const bool before = std::any_of(glyphs.begin(), glyphs.end(), [&](const CellInk::Blob& g) {
            return g.x1 < b.x0 + 1 && b.x0 - g.x1 <= gap;
        });
        if (after && !before) {
            out += '-';
            break;
        }
    }
    if (out.empty() && startsWithMinus(ink, first, top, h))
        out += '-';
    for (const CellInk::Blob* b : found) {
        const double below = b->y1 - base;
        if (below >= 2)
            out += ',';
        else if (below <= 0)
            out += '.';
        else
            out += '?';
    }
    return out;
}

std::optional<int> blanks(const Image& image, const BBox& box, std::string_view text)
{
    // A blank's step against the usual one: a thin space adds a fifth of an em (about a
    // third of a digit's pitch), one letter's ink set off centre in its cell a tenth.
    constexpr double wideStep = 1.22;
    // A "1" stands off centre in its cell in many faces: beside one, a wider step.
    constexpr double wideStepBesideOne = 1.35;
    // ... and its ink gap against the usual gap, in text heights.
    constexpr double wideGap = 0.15;
    const size_t digits = text.size();
    const std::optional<Band> band = bandOf(image, box);
    if (!band || digits < 4 || band->glyphs.size() < 2 || band->glyphs.size() > digits)
        return std::nullopt;
    std::vector<CellInk::Blob> glyphs = band->glyphs;
    std::sort(glyphs.begin(), glyphs.end(), [](const CellInk::Blob& a, const CellInk::Blob& b) { return a.x0 < b.x0; });
    for (size_t i = 0; i + 1 < glyphs.size(); ++i)
        if (glyphs[i + 1].x0 <= glyphs[i].x1)
            return std::nullopt;  // overlapping: not one row of digits
    // Digits run together (small print, grey edges) share a blob: the widest blobs for
    // their count take the digits left over, set evenly across them.
    std::vector<size_t> count(glyphs.size(), 1);
    for (size_t left = digits - glyphs.size(); left > 0; --left) {
        size_t widest = 0;
        for (size_t i = 1; i < glyphs.size(); ++i)
            if (glyphs[i].width() * count[widest] > glyphs[widest].width() * count[i])
                widest = i;
        ++count[widest];
    }
    struct Slot {
        double x0, x1;
        size_t glyph;
    };
    std::vector<Slot> slots;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const double w = double(glyphs[i].width()) / double(count[i]);
        for (size_t k = 0; k < count[i]; ++k)
            slots.push_back({glyphs[i].x0 + w * double(k), glyphs[i].x0 + w * double(k + 1) - 1, i});
    }
    std::vector<double> steps;
    std::vector<double> gaps;
    for (size_t i = 0; i + 1 < slots.size(); ++i) {
        steps.push_back((slots[i + 1].x0 + slots[i + 1].x1 - slots[i].x0 - slots[i].x1) / 2.0);
        gaps.push_back(slots[i + 1].glyph == slots[i].glyph ? 0.0 : slots[i + 1].x0 - slots[i].x1 - 1.0);
    }
    // Marks between two glyphs (a point or comma the reading lost) widen their step too.
    const auto markBetween = [&](size_t i) {
        return std::any_of(band->ink.blobs.begin(), band->ink.blobs.end(), [&](const CellInk::Blob& b) {
            return !b.touchesEdge && b.height() < 0.6 * band->h && b.x0 > slots[i].x1 && b.x1 < slots[i + 1].x0;
        });
    };
    // The lower middle: with three digits, one step of two may be the blank.
    const auto lowerMiddle = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[(v.size() - 1) / 2];
    };
    const double step = lowerMiddle(steps);
    const double gap = lowerMiddle(gaps);
    int found = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const bool one = text[i] == '1' || text[i + 1] == '1';
        if ((digits - i - 1) % 3 == 0 && steps[i] > (one ? wideStepBesideOne : wideStep) * step &&
            gaps[i] > gap + std::max(1.5, wideGap * band->h) && !markBetween(i))
            ++found;
    }
    return found;
}

std::optional<bool> blankBeforeSign(const Image& image, const BBox& box, size_t digits)
{
    // A blank widens the gap by a good part of a text height; run-together glyphs by a
    // pixel or so.
    constexpr double blankGap = 0.25;
    constexpr double sameGap = 1.0;
    const std::optional<Band> band = bandOf(image, box);
    if (!band || digits < 2 || band->glyphs.size() != digits + 1)
        return std::nullopt;
    std::vector<CellInk::Blob> glyphs = band->glyphs;
    std::sort(glyphs.begin(), glyphs.end(), [](const CellInk::Blob& a, const CellInk::Blob& b) { return a.x0 < b.x0; });
    const auto markBetween = [&](size_t i) {
        return std::any_of(band->ink.blobs.begin(), band->ink.blobs.end(), [&](const CellInk::Blob& b) {
            return !b.touchesEdge && b.height() < 0.6 * band->h && b.x0 > glyphs[i].x1 && b.x1 < glyphs[i + 1].x0;
        });
    };
    std::vector<double> gaps;
    for (size_t i = 0; i + 2 < glyphs.size(); ++i) {
        if (glyphs[i + 1].x0 <= glyphs[i].x1)
            return std::nullopt;
        if (!markBetween(i))
            gaps.push_back(glyphs[i + 1].x0 - glyphs[i].x1 - 1.0);
    }
    const size_t last = glyphs.size() - 2;
    if (gaps.empty() || glyphs[last + 1].x0 <= glyphs[last].x1 || markBetween(last))
        return std::nullopt;
    const double usual = *std::max_element(gaps.begin(), gaps.end());
    const double gap = glyphs[last + 1].x0 - glyphs[last].x1 - 1.0;
    if (gap > usual + std::max(1.5, blankGap * band->h))
        return true;
    if (gap <= usual + sameGap)
        return false;
    return std::nullopt;
}

bool contradicts(const std::string& written, const std::string& marks)
{
    const bool writtenMinus = !written.empty() && written.front() == '-';
    const bool inkMinus = !marks.empty() && marks.front() == '-';
    if (inkMinus && !writtenMinus)
        return true;
    const std::string w = written.substr(writtenMinus ? 1 : 0);
    const std::string m = marks.substr(inkMinus ? 1 : 0);
    if (m.size() != w.size())
        return m.size() > w.size();
    for (size_t i = 0; i < w.size(); ++i)
        if (m[i] != '?' && m[i] != w[i])
            return true;
    return false;
}

}  // namespace VozudOzev::SeparatorInk
