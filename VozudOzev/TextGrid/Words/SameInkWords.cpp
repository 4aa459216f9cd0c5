#include "VozudOzev/TextGrid/Words/SameInkWords.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

namespace VozudOzev {

namespace {

struct Ref {
    size_t line, word;
};

int inkCount(const InkMask& m)
{
    return static_cast<int>(std::count(m.ink.begin(), m.ink.end(), true));
}

// How `a` and `b` differ when `b` is moved by (dx, dy): the differing ink pixels in all,
// the most of them in any run of `window` columns against the ink there, and whether some
// stand two by two (a stop, a comma's tail: a glyph's own ink, where antialiasing moves
// an edge by a pixel at most).
struct Difference {
    int pixels = 0;
    double local = 0;
    bool solid = false;
};

Difference difference(const InkMask& a, const InkMask& b, int dx, int dy, int window)
{
    const int x0 = std::min(0, dx);
    const int y0 = std::min(0, dy);
    const int w = std::max(a.width, b.width + dx) - x0;
    const int h = std::max(a.height, b.height + dy);
    std::vector<int> differ(static_cast<size_t>(w), 0);
    std::vector<int> ink(static_cast<size_t>(w), 0);
    std::vector<bool> xor_(static_cast<size_t>(w) * static_cast<size_t>(h - y0), false);
    const auto differsAt = [&](int x, int y) { return xor_[static_cast<size_t>(y - y0) * w + (x - x0)]; };
    Difference d;
    for (int y = y0; y < h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const bool inA = x >= 0 && y >= 0 && x < a.width && y < a.height && a.at(x, y);
            const int bx = x - dx;
            const int by = y - dy;
            const bool inB = bx >= 0 && by >= 0 && bx < b.width && by < b.height && b.at(bx, by);
            const size_t col = static_cast<size_t>(x - x0);
            differ[col] += inA != inB ? 1 : 0;
            ink[col] += inA || inB ? 1 : 0;
            d.pixels += inA != inB ? 1 : 0;
            xor_[static_cast<size_t>(y - y0) * w + col] = inA != inB;
            d.solid = d.solid || (inA != inB && x > x0 && y > y0 && differsAt(x - 1, y) && differsAt(x, y - 1) &&
                                  differsAt(x - 1, y - 1));
        }
    int differIn = 0;
    int inkIn = 0;
    for (int x = 0; x < w; ++x) {
        differIn += differ[static_cast<size_t>(x)];
        inkIn += ink[static_cast<size_t>(x)];
        if (x >= window) {
            differIn -= differ[static_cast<size_t>(x - window)];
            inkIn -= ink[static_cast<size_t>(x - window)];
        }
        if (inkIn > 0)
            d.local = std::max(d.local, static_cast<double>(differIn) / inkIn);
    }
    return d;
}

// Readings alike but for marks in the same places ("red," and "red;"): a mark's few pixels
// are below what the pictures' likeness can tell.
bool marksSwapped(const std::set<std::string>& readings)
{
    const std::u32string first = Unicode::decode(*readings.begin());
    return std::all_of(readings.begin(), readings.end(), [&](const std::string& r) {
        const std::u32string cps = Unicode::decode(r);
        if (cps.size() != first.size())
            return false;
        for (size_t i = 0; i < cps.size(); ++i)
            if (cps[i] != first[i] && (Unicode::isAlphanumeric(cps[i]) || Unicode::isAlphanumeric(first[i])))
                return false;
        return true;
    });
}

size_t root(std::vector<size_t>& parent, size_t i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// A word's picture: its ink mask and how much ink it holds.
struct Picture {
    InkMask mask;
    int ink = 0;
    std::vector<int> columns;  // ink per column and per row: the differing pixels are at
    std::vector<int> rows;     // least the profiles' difference, found at a glance
};

Picture pictureOf(const Image& image, const BBox& box)
{
    Picture pic{InkMask::of(image, box)};
    pic.ink = inkCount(pic.mask);
    pic.columns.assign(static_cast<size_t>(std::max(pic.mask.width, 0)), 0);
    pic.rows.assign(static_cast<size_t>(std::max(pic.mask.height, 0)), 0);
    for (int y = 0; y < pic.mask.height; ++y)
        for (int x = 0; x < pic.mask.width; ++x)
            if (pic.mask.at(x, y)) {
                ++pic.columns[static_cast<size_t>(x)];
                ++pic.rows[static_cast<size_t>(y)];
            }
    return pic;
}

// The sum of |a[i] - b[i - shift]| over both profiles' extent.
int profileDifference(const std::vector<int>& a, const std::vector<int>& b, int shift)
{
    const int from = std::min(0, shift);
    const int to = std::max(static_cast<int>(a.size()), static_cast<int>(b.size()) + shift);
    int sum = 0;
    for (int i = from; i < to; ++i) {
        const int va = i >= 0 && i < static_cast<int>(a.size()) ? a[static_cast<size_t>(i)] : 0;
        const int j = i - shift;
        const int vb = j >= 0 && j < static_cast<int>(b.size()) ? b[static_cast<size_t>(j)] : 0;
        sum += std::abs(va - vb);
    }
    return sum;
}

// The same picture: little ink differs in all, nowhere a glyph's width of it (one letter
// other in a long word is a small share of the whole), and no speck of it.
bool samePicture(const Picture& a, const Picture& b, const SameInkWords::Tuning& p)
{
    if (a.mask.empty() || b.mask.empty() || a.ink == 0 || b.ink == 0)
        return false;
    const int ink = std::max(a.ink, b.ink);
    const double allowed = p.maxDifference * ink;
    if (std::abs(a.ink - b.ink) > allowed)
        return false;
    const int window = std::max(2, static_cast<int>(std::lround(p.glyphWidth * std::min(a.mask.height, b.mask.height))));
    for (int dy = -1; dy <= 1; ++dy) {
        if (profileDifference(a.rows, b.rows, dy) > allowed)
            continue;
        for (int dx = -1; dx <= 1; ++dx) {
            if (profileDifference(a.columns, b.columns, dx) > allowed)
                continue;
            const Difference d = difference(a.mask, b.mask, dx, dy, window);
            if (d.pixels <= allowed && d.local <= p.maxLocalDifference && !d.solid)
                return true;
        }
    }
    return false;
}

}  // namespace

bool SameInkWords::sameInk(const Image& image, const BBox& a, const BBox& b, const Tuning& p)
{
    if (std::abs(a.w - b.w) > p.maxSizeDifference || std::abs(a.h - b.h) > p.maxSizeDifference)
        return false;
    return samePicture(pictureOf(image, a), pictureOf(image, b), p);
}

int SameInkWords::agree(std::vector<OCRLine>& lines, const Image& image, const Reader& readAlone, const Tuning& p)
{
    if (image.empty())
        return 0;
    std::vector<Ref> refs;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t w = 0; w < lines[l].words.size(); ++w)
            if (static_cast<double>(Unicode::graphemes(lines[l].words[w].text).size()) >= p.minLetters)
                refs.push_back({l, w});
    const auto word = [&](const Ref& r) -> OCRWord& { return lines[r.line].words[r.word]; };
    std::vector<std::optional<Picture>> pictures(refs.size());
    const auto picture = [&](size_t i) -> const Picture& {
        if (!pictures[i])
            pictures[i] = pictureOf(image, word(refs[i]).bbox);
        return *pictures[i];
    };
    // Only words read differently have their ink compared: words read alike join through them.
    std::vector<size_t> parent(refs.size());
    std::iota(parent.begin(), parent.end(), 0);
    bool any = false;
    for (size_t i = 0; i < refs.size(); ++i)
        for (size_t j = i + 1; j < refs.size(); ++j) {
            const OCRWord& a = word(refs[i]);
            const OCRWord& b = word(refs[j]);
            if (a.text == b.text || std::abs(a.bbox.w - b.bbox.w) > p.maxSizeDifference ||
                std::abs(a.bbox.h - b.bbox.h) > p.maxSizeDifference || root(parent, i) == root(parent, j))
                continue;
            if (!samePicture(picture(i), picture(j), p))
                continue;
            parent[root(parent, i)] = root(parent, j);
            any = true;
        }
    if (!any)
        return 0;
    std::map<size_t, std::vector<size_t>> groups;
    for (size_t i = 0; i < refs.size(); ++i)
        groups[root(parent, i)].push_back(i);
    int touched = 0;
    for (const auto& [key, members] : groups) {
        std::set<std::string> readings;
        for (size_t i : members)
            readings.insert(word(refs[i]).text);
        if (readings.size() < 2 || marksSwapped(readings))
            continue;
        const std::optional<std::string> alone = readAlone(word(refs[members.front()]).bbox);
        const std::string decided = alone ? std::string(Unicode::trimmed(*alone)) : std::string();
        const bool decides = readings.count(decided) > 0;
        for (size_t i : members) {
            OCRWord& w = word(refs[i]);
            if (decides && w.text == decided)
                continue;
            if (decides) {
                w.text = decided;
                w.rewritten = true;
            }
            w.confidence = std::min(w.confidence, p.confidence);
            ++touched;
        }
    }
    for (OCRLine& line : lines)
        rejoinWords(line);
    return touched;
}

}  // namespace VozudOzev
