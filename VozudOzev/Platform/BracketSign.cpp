#include "VozudOzev/Platform/BracketSign.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace VozudOzev::BracketSign {

namespace {

// The glyph's ink, thresholded at a share of its strongest contrast, in a window of the box.
struct Ink {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<bool> on;

    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<size_t>(y) * w + x]; }
};

Ink inkOf(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box,
          double share, double room)
{
    Ink ink;
    // Room either side for a serif the box cut off; what stands there unjoined is left out.
    const int side = std::max(2, static_cast<int>(std::ceil(room * box.h)));
    ink.x0 = std::clamp(static_cast<int>(std::floor(box.x)) - side, 0, width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.maxX())) + side, 0, width);
    ink.y0 = std::clamp(static_cast<int>(std::floor(box.y)), 0, height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.maxY())), 0, height);
    ink.w = x1 - ink.x0;
    ink.h = y1 - ink.y0;
    if (ink.w <= 0 || ink.h <= 0)
        return {};
    int strongest = 0;
    for (int y = ink.y0; y < y1; ++y)
        for (int x = ink.x0; x < x1; ++x)
            strongest = std::max(strongest, std::abs(grey[static_cast<size_t>(y) * width + x] - background));
    if (strongest < 60)
        return {};
    ink.on.assign(static_cast<size_t>(ink.w) * ink.h, false);
    for (int y = 0; y < ink.h; ++y)
        for (int x = 0; x < ink.w; ++x)
            ink.on[static_cast<size_t>(y) * ink.w + x] =
                std::abs(grey[static_cast<size_t>(ink.y0 + y) * width + ink.x0 + x] - background) >= share * strongest;
    return ink;
}

// The longest run of ink down column x: its first row and length.
std::pair<int, int> longestRun(const Ink& ink, int x)
{
    std::pair<int, int> best{0, 0};
    for (int y = 0; y < ink.h;) {
        if (!ink.at(x, y)) {
            ++y;
            continue;
        }
        int e = y;
        while (e < ink.h && ink.at(x, e))
            ++e;
        if (e - y > best.second)
            best = {y, e - y};
        y = e;
    }
    return best;
}

// The ink joined to the pixel at (x, y), side by side or one above the other.
Ink joinedTo(const Ink& all, int x, int y)
{
    Ink out = all;
    out.on.assign(all.on.size(), false);
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        if (!all.at(px, py) || out.at(px, py))
            continue;
        out.on[static_cast<size_t>(py) * all.w + px] = true;
        todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    return out;
}

// How far ink runs on unbroken from column x (itself included) in steps of dx along row y.
int reach(const Ink& ink, int x, int y, int dx)
{
    int n = 0;
    while (ink.at(x + dx * n, y))
        ++n;
    return n;
}

}  // namespace

char drawnAs(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box,
             const Shape& shape)
{
    if (width <= 0 || height <= 0 || grey.size() < static_cast<size_t>(width) * height || !(box.w > 0 && box.h > 0))
        return 0;
    const Ink all = inkOf(grey, width, height, background, box, shape.inkShare, shape.maxSerif);
    if (all.on.empty())
        return 0;
    // The stem: the column inside the box with the longest run, and the glyph the ink joined
    // to it (a neighbour the box takes in is not).
    int stem = 0;
    std::pair<int, int> run{0, 0};
    const int boxLeft = std::max(0, static_cast<int>(std::floor(box.x)) - all.x0);
    const int boxRight = std::min(all.w, static_cast<int>(std::ceil(box.maxX())) - all.x0);
    for (int x = boxLeft; x < boxRight; ++x)
        if (const auto r = longestRun(all, x); r.second > run.second) {
            run = r;
            stem = x;
        }
    const int tall = run.second;
    if (tall < shape.minTall)
        return 0;
    const Ink ink = joinedTo(all, stem, run.first);
    auto stemColumn = [&](int x) {
        const auto r = longestRun(ink, x);
        return r.second >= shape.stemShare * tall && r.first < run.first + tall && run.first < r.first + r.second;
    };
    int left = stem;
    int right = stem;
    while (left > 0 && stemColumn(left - 1))
        --left;
    while (right + 1 < ink.w && stemColumn(right + 1))
        ++right;
    const int thick = right - left + 1;
    // The glyph's whole ink: a bracket is its stem's height and far narrower.
    int inkTop = ink.h, inkBottom = -1, inkLeft = ink.w, inkRight = -1;
    for (int y = 0; y < ink.h; ++y)
        for (int x = 0; x < ink.w; ++x)
            if (ink.at(x, y)) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    const int top = run.first;
    const int bottom = run.first + tall - 1;
    // The stem runs the glyph's whole height: a paren's ends curve on past it.
    if (inkTop < top - shape.overhang || inkBottom > bottom + shape.overhang ||
        inkRight - inkLeft + 1 > shape.maxWidth * tall || tall < 3 * thick)
        return 0;
    // A serif is a flat stroke as thick as the stem: beyond its rows the open side is bare
    // too (a hook curls up from the foot, a flag slants down from the top).
    const int end = thick + shape.serifSlack;
    // Beside the stem: how far the ink reaches left and right at its two ends (the serifs
    // stand on its first and last rows).
    int capLeft = 0, capRight = 0, footLeft = 0, footRight = 0;
    for (int y = top; y <= bottom; ++y) {
        const int l = reach(ink, left - 1, y, -1);
        const int r = reach(ink, right + 1, y, 1);
        if (y < top + shape.serifRows) {
            capLeft = std::max(capLeft, l);
            capRight = std::max(capRight, r);
        }
        if (y > bottom - shape.serifRows) {
            footLeft = std::max(footLeft, l);
            footRight = std::max(footRight, r);
        }
    }
    const double minSerif = std::max(shape.minSerifPixels, shape.minSerif * thick);
    const double maxSerif = shape.maxSerif * tall;
    // A serif ends inside the window: a rule running on out of it is no serif.
    auto serif = [&](int length, int from, int dx) {
        return length >= minSerif && length <= maxSerif && from + dx * length >= 0 && from + dx * length < ink.w;
    };
    auto bareSide = [&](int dx) {
        for (int y = top; y <= bottom; ++y)
            if (reach(ink, dx < 0 ? left - 1 : right + 1, y, dx) > shape.looseInk)
                return false;
        return true;
    };
    // The closed side is one straight edge from end to end: a hook or a curve draws it in.
    // Only its outermost rows may fall short by a little more (a corner's antialiasing).
    auto straight = [&](int dx) {
        for (int y = top; y <= bottom; ++y) {
            int edge = dx < 0 ? ink.w : -1;
            for (int x = 0; x < ink.w; ++x)
                if (ink.at(x, y))
                    edge = dx < 0 ? std::min(edge, x) : std::max(edge, x);
            const int shortBy = dx < 0 ? edge - left : right - edge;
            if (shortBy > (y == top || y == bottom ? shape.cornerSlack : shape.edgeSlack))
                return false;
        }
        return true;
    };
    // A serif is a flat bar: nothing stands over it (under it at the top) within its reach,
    // where a hook's tip curls up from its foot.
    auto flat = [&](int length, int dx, bool foot) {
        const int from = dx > 0 ? right + 1 : left - length;
        const int to = dx > 0 ? right + length : left - 1;
        int serifEdge = foot ? bottom : top;  // the serif's row nearest the stem's middle
        for (int y = foot ? bottom : top; foot ? y >= bottom - end : y <= top + end; y += foot ? -1 : 1) {
            if (reach(ink, dx > 0 ? right + 1 : left - 1, y, dx) <= shape.looseInk)
                break;
            serifEdge = y;
        }
        for (int y = foot ? bottom - end : serifEdge + 1; y < (foot ? serifEdge : top + end + 1); ++y)
            for (int x = from; x <= to; ++x)
                if (ink.at(x, y))
                    return false;
        return true;
    };
    auto armless = [&](int dx) {
        for (int y = top + end; y <= bottom - end; ++y)
            if (reach(ink, dx < 0 ? left - 1 : right + 1, y, dx) > shape.looseInk)
                return false;
        return true;
    };
    if (serif(capRight, right + 1, 1) && serif(footRight, right + 1, 1) && flat(capRight, 1, false) &&
        flat(footRight, 1, true) && armless(1) && bareSide(-1) && straight(-1))
        return '[';
    if (serif(capLeft, left - 1, -1) && serif(footLeft, left - 1, -1) && flat(capLeft, -1, false) &&
        flat(footLeft, -1, true) && armless(-1) && bareSide(1) && straight(1))
        return ']';
    return 0;
}

void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background, const Shape& shape)
{
    // What the recogniser makes of a bracket: the letters and signs drawn as a bar. Not the
    // digit 1, whose flag and foot a small page draws much as a bracket's serifs: a number
    // is not to change on a guess.
    static const std::set<std::string> barLike{"l", "I", "|", "i", "j", "f", "t", "(", ")", "{",
                                               "}", "L", "J", "!", "[", "]"};
    const std::vector<std::string> letters = Unicode::graphemes(word.text);
    if (symbols.size() != letters.size())
        return;
    std::string text;
    bool changed = false;
    for (size_t i = 0; i < letters.size(); ++i) {
        char bracket = 0;
        const BBox& box = symbols[i].box;
        if (barLike.count(letters[i]) > 0 && symbols[i].text == letters[i])
            bracket = drawnAs(grey, width, height, background, box, shape);
        if (bracket != 0 && letters[i] != std::string(1, bracket)) {
            text += bracket;
            changed = true;
        } else {
            text += letters[i];
        }
    }
    if (changed)
        word.text = text;
}

}  // namespace VozudOzev::BracketSign
