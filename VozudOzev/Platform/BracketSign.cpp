#include "VozudOzev/Platform/BracketSign.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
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
    const int strongest = InkMask::contrastIn(grey, width, background, ink.x0, ink.y0, x1, y1);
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

// A glyph's stem: its columns and rows in the window, and the ink joined to it.
struct Stem {
    Ink ink;
    int left = 0, right = 0, top = 0, bottom = 0;
    int end = 0;  // rows at each end that a serif may take

    int thick() const { return right - left + 1; }
    int tall() const { return bottom - top + 1; }
    // How far ink runs on from the stem's side dx along row y.
    int beside(int y, int dx) const { return reach(ink, dx < 0 ? left - 1 : right + 1, y, dx); }
};

// The stem: the column inside the box with the longest run and the columns beside it whose
// runs are nearly as long, with the glyph the ink joined to it (a neighbour the box takes in
// is not). Nothing when the glyph is no tall, narrow bar running its whole height.
std::optional<Stem> stemOf(const Ink& all, const BBox& box, const Shape& shape)
{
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
        return std::nullopt;
    Stem s{joinedTo(all, stem, run.first), stem, stem, run.first, run.first + tall - 1};
    auto stemColumn = [&](int x) {
        const auto r = longestRun(s.ink, x);
        return r.second >= shape.stemShare * tall && r.first < run.first + tall && run.first < r.first + r.second;
    };
    while (s.left > 0 && stemColumn(s.left - 1))
        --s.left;
    while (s.right + 1 < s.ink.w && stemColumn(s.right + 1))
        ++s.right;
    // The glyph's whole ink: a bracket is its stem's height (a paren's ends curve on past
    // it) and far narrower.
    int inkTop = s.ink.h, inkBottom = -1, inkLeft = s.ink.w, inkRight = -1;
    for (int y = 0; y < s.ink.h; ++y)
        for (int x = 0; x < s.ink.w; ++x)
            if (s.ink.at(x, y)) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    if (inkTop < s.top - shape.overhang || inkBottom > s.bottom + shape.overhang ||
        inkRight - inkLeft + 1 > shape.maxWidth * tall || tall < 3 * s.thick())
        return std::nullopt;
    // A serif is a flat stroke as thick as the stem: beyond its rows the open side is bare.
    s.end = s.thick() + shape.serifSlack;
    return s;
}

// No ink reaching out from the stem's side dx on rows [from, to].
bool bare(const Stem& s, int dx, int from, int to, const Shape& shape)
{
    for (int y = from; y <= to; ++y)
        if (s.beside(y, dx) > shape.looseInk)
            return false;
    return true;
}

// The stem's side dx is one straight edge from end to end: a hook or a curve draws it in.
// Only its outermost rows may fall short by a little more (a corner's antialiasing).
bool straight(const Stem& s, int dx, const Shape& shape)
{
    for (int y = s.top; y <= s.bottom; ++y) {
        int edge = dx < 0 ? s.ink.w : -1;
        for (int x = 0; x < s.ink.w; ++x)
            if (s.ink.at(x, y))
                edge = dx < 0 ? std::min(edge, x) : std::max(edge, x);
        const int shortBy = dx < 0 ? edge - s.left : s.right - edge;
        if (shortBy > (y == s.top || y == s.bottom ? shape.cornerSlack : shape.edgeSlack))
            return false;
    }
    return true;
}

// A serif on the stem's side dx at its foot (else its top): starting on the stem's first
// rows there, long enough, ending inside the window (a rule running on out of it is no
// serif), and flat: nothing stands over it (under it at the top) within its reach, where a
// hook's tip curls up from its foot.
bool serifAt(const Stem& s, int dx, bool foot, const Shape& shape)
{
    int length = 0;
    for (int k = 0; k < shape.serifRows; ++k)
        length = std::max(length, s.beside(foot ? s.bottom - k : s.top + k, dx));
    const int from = dx > 0 ? s.right + 1 : s.left - 1;
    if (length < std::max(shape.minSerifPixels, shape.minSerif * s.thick()) || length > shape.maxSerif * s.tall() ||
        from + dx * length < 0 || from + dx * length >= s.ink.w)
        return false;
    const int step = foot ? -1 : 1;
    int inner = foot ? s.bottom : s.top;  // the serif's row nearest the stem's middle
    for (int y = inner; std::abs(y - (foot ? s.bottom : s.top)) <= s.end && s.beside(y, dx) > shape.looseInk; y += step)
        inner = y;
    const int x0 = std::min(from, from + dx * (length - 1));
    const int x1 = std::max(from, from + dx * (length - 1));
    for (int y = inner + step; std::abs(y - (foot ? s.bottom : s.top)) <= s.end; y += step)
        for (int x = x0; x <= x1; ++x)
            if (s.ink.at(x, y))
                return false;
    return true;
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
    const std::optional<Stem> stem = stemOf(all, box, shape);
    if (!stem)
        return 0;
    // Serifs at both ends on the open side and nothing else beside the stem: no arm half
    // way down the open side, nothing at all on the closed one, whose edge runs straight.
    for (const int dx : {1, -1})
        if (serifAt(*stem, dx, false, shape) && serifAt(*stem, dx, true, shape) &&
            bare(*stem, dx, stem->top + stem->end, stem->bottom - stem->end, shape) &&
            bare(*stem, -dx, stem->top, stem->bottom, shape) && straight(*stem, -dx, shape))
            return dx > 0 ? '[' : ']';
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
    replaceLetters(word, letters, [&](size_t i) -> std::optional<std::string> {
        if (barLike.count(letters[i]) == 0 || symbols[i].text != letters[i])
            return std::nullopt;
        const char bracket = drawnAs(grey, width, height, background, symbols[i].box, shape);
        return bracket != 0 ? std::optional<std::string>(std::string(1, bracket)) : std::nullopt;
    });
}

}  // namespace VozudOzev::BracketSign
