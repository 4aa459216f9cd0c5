#include "VozudOzev/TextGrid/Words/RaisedMarks.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace VozudOzev {

namespace {

// Ink differs from the page by more than this grey.
constexpr int inkContrast = 60;
// A mark at least this share of the letters' height: a speck is no mark.
constexpr double minShare = 1.0 / 3;
// A bracket: a stroke at most this share of the mark's height wide, at least this share tall.
constexpr double bracketWidth = 0.35;
constexpr double bracketHeight = 0.9;
// A note mark holds at most this many letters or signs.
constexpr size_t maxMarkLetters = 3;

struct Box {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // [x0, x1) x [y0, y1) in the image
};

Box boxOf(const Image& image, const BBox& word)
{
    return Box{std::clamp(static_cast<int>(std::floor(word.x)) - 1, 0, image.width),
               std::clamp(static_cast<int>(std::ceil(word.maxX())) + 1, 0, image.width),
               std::clamp(static_cast<int>(std::floor(word.y)) - 1, 0, image.height),
               std::clamp(static_cast<int>(std::ceil(word.maxY())) + 1, 0, image.height)};
}

struct Run {
    int x0 = 0, x1 = 0;        // [x0, x1) in the box
    int top = 0, bottom = -1;  // inclusive rows above the baseline
    int foot = -1;             // the lowest inked row, below the baseline too
};

// The runs of inked columns over the rows above the baseline: a link's underline, or feet
// that touch, join no letters there.
std::vector<Run> runsOf(const std::vector<std::uint8_t>& ink, int w, int hgt, int baseline)
{
    std::vector<Run> runs;
    bool open = false;
    for (int x = 0; x <= w; ++x) {
        int top = hgt, bottom = -1, foot = -1;
        for (int y = 0; x < w && y < hgt; ++y)
            if (ink[static_cast<size_t>(y) * w + x] != 0) {
                foot = y;
                if (y < baseline) {
                    top = std::min(top, y);
                    bottom = y;
                }
            }
        const bool any = bottom >= 0;
        if (any && !open)
            runs.push_back(Run{x, x + 1, top, bottom, foot});
        if (any) {
            Run& r = runs.back();
            r.x1 = x + 1;
            r.top = std::min(r.top, top);
            r.bottom = std::max(r.bottom, bottom);
            r.foot = std::max(r.foot, foot);
        }
        open = any;
    }
    return runs;
}

// The letters' baseline: the middle of the inked columns' lowest rows over the word's first
// columns, where a mark at its end does not stand.
int baselineOf(const std::vector<std::uint8_t>& ink, int w, int hgt)
{
    std::vector<int> feet;
    for (int x = 0; x < w; ++x)
        for (int y = hgt; y-- > 0;)
            if (ink[static_cast<size_t>(y) * w + x] != 0) {
                feet.push_back(y);
                break;
            }
    if (feet.empty())
        return -1;
    feet.resize(std::max<size_t>(1, feet.size() * 3 / 5));
    std::sort(feet.begin(), feet.end());
    return feet[(feet.size() - 1) / 2];
}

}  // namespace

std::optional<RaisedMarks::Mark> RaisedMarks::find(const Image& image, const BBox& word, const Params& p)
{
    const Box b = boxOf(image, word);
    const int w = b.x1 - b.x0;
    const int hgt = b.y1 - b.y0;
    if (w < 4 || hgt < p.minLetterHeight)
        return std::nullopt;
    const std::vector<std::uint8_t> grey = image.cropped(b.x0, b.y0, b.x1, b.y1).grey();
    const int page = InkMask::commonestGrey(grey);
    std::vector<std::uint8_t> ink(grey.size());
    for (int y = 0; y < hgt; ++y) {
        int count = 0;
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            ink[i] = std::abs(grey[i] - page) > inkContrast ? 1 : 0;
            count += ink[i];
        }
        // A rule crossing the box is no ink of the word.
        if (count > 0.7 * w)
            std::fill_n(ink.begin() + static_cast<std::ptrdiff_t>(y) * w, w, 0);
    }
    const int baseline = baselineOf(ink, w, hgt);
    if (baseline < p.minLetterHeight)
        return std::nullopt;
    const std::vector<Run> runs = runsOf(ink, w, hgt, baseline);
    std::optional<Mark> found;
    for (size_t k = runs.size(); k-- > 1;) {
        // The letters' top over those standing on the baseline: a cell's bar or a
        // descender's letter says nothing of it.
        int top = hgt;
        for (size_t i = 0; i < k; ++i)
            if (runs[i].foot <= baseline + 2)
                top = std::min(top, runs[i].top);
        const double tall = baseline - top + 1;
        if (tall < p.minLetterHeight)
            break;
        int mTop = hgt, mBottom = -1;
        for (size_t i = k; i < runs.size(); ++i) {
            mTop = std::min(mTop, runs[i].top);
            mBottom = std::max(mBottom, runs[i].bottom);
        }
        const int mW = runs.back().x1 - runs[k].x0;
        const int mH = mBottom - mTop + 1;
        const bool raised = mBottom <= baseline - p.clear * tall && mTop <= top + p.topReach * tall;
        const bool small = mH <= p.maxHeight * tall && mH >= minShare * tall && mW <= p.maxWidth * tall;
        if (!raised || !small)
            break;
        found = Mark{b.x0 + runs[k].x0, b.x0 + runs.back().x1, b.y0 + mTop, b.y0 + mBottom + 1, b.y0 + baseline,
                     b.y0 + top};
        // Strokes taller than the letters both ways before them: a cell's bar.
        size_t first = 0;
        while (first < k && runs[first].foot > baseline + 2 && runs[first].top < top)
            ++first;
        if (first > 0 && first < k) {
            found->letters = b.x0 + runs[first].x0;
            found->bar = true;
        } else {
            found->letters = b.x0;
        }
        const auto stroke = [&](const Run& r) {
            return k + 1 < runs.size() && r.x1 - r.x0 <= bracketWidth * mH && r.bottom - r.top + 1 >= bracketHeight * mH;
        };
        found->opens = stroke(runs[k]);
        found->closes = stroke(runs.back());
    }
    return found;
}

namespace {

// The image's pixels in [x0, x1) x [y0, y1) on a margin of the page's colour.
Image padded(const Image& image, int x0, int x1, int y0, int y1, int margin)
{
    const Image crop = image.cropped(x0, y0, x1, y1);
    const std::vector<std::uint8_t> grey = crop.grey();
    const int page = InkMask::commonestGrey(grey);
    std::array<std::uint8_t, 3> bg{255, 255, 255};
    for (size_t i = 0; i < grey.size(); ++i)
        if (std::abs(grey[i] - page) <= 4) {
            std::copy_n(crop.rgb.data() + i * 3, 3, bg.begin());
            break;
        }
    Image out(crop.width + 2 * margin, crop.height + 2 * margin);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            std::copy(bg.begin(), bg.end(), out.pixel(x, y));
    for (int y = 0; y < crop.height; ++y)
        for (int x = 0; x < crop.width; ++x)
            std::copy_n(crop.pixel(x, y), 3, out.pixel(x + margin, y + margin));
    return out;
}

// The ink below row `below` running from the image's right edge leftwards, painted over
// with the page's colour: an underline the mark's link draws under the letters' end.
Image withoutUnderline(Image image, int below)
{
    const std::vector<std::uint8_t> grey = image.grey();
    const int page = InkMask::commonestGrey(grey);
    const std::uint8_t* bg = image.pixel(0, 0);
    const std::array<std::uint8_t, 3> paint{bg[0], bg[1], bg[2]};
    const auto ink = [&](int x, int y) { return std::abs(grey[static_cast<size_t>(y) * image.width + x] - page) > inkContrast; };
    for (int y = std::max(0, below); y < image.height; ++y) {
        // The right edge is the margin's; the line ends in the column before it.
        int x = image.width - 1;
        while (x >= 0 && !ink(x, y))
            --x;
        if (x < image.width - 4)
            continue;
        for (; x >= 0 && ink(x, y); --x)
            std::copy(paint.begin(), paint.end(), image.pixel(x, y));
    }
    return image;
}

// A note mark in brackets: up to three letters, digits or signs between them. A bare raised
// mark read alone is no surer than at the word's scale (quotes and question marks come
// back as digits, asterisks as letters): those stay with the passes that tell them by
// their ink.
bool markText(const std::u32string& t)
{
    const bool square = t.size() >= 3 && t.front() == U'[' && t.back() == U']';
    const bool round = t.size() >= 3 && t.front() == U'(' && t.back() == U')';
    if (!square && !round)
        return false;
    const std::u32string inside = t.substr(1, t.size() - 2);
    return inside.size() <= maxMarkLetters && std::all_of(inside.begin(), inside.end(), [](char32_t c) {
        return (c < 0x80 && std::isalnum(static_cast<int>(c))) || c == U'*' || c == U'†' || c == U'‡' || c == U'§';
    });
}

}  // namespace

int RaisedMarks::reread(std::vector<OCRLine>& lines, const Image& image, const Reader& read, const Params& p)
{
    if (image.empty() || !read)
        return 0;
    int changed = 0;
    for (OCRLine& line : lines) {
        bool any = false;
        for (OCRWord& word : line.words) {
            const std::u32string old = Unicode::decode(word.text);
            if (old.size() < 2)
                continue;
            const std::optional<Mark> mark = find(image, word.bbox, p);
            if (!mark)
                continue;
            const Box b = boxOf(image, word.bbox);
            const int mH = mark->y1 - mark->y0;
            const int margin = std::max(2, mH / 2);
            // The letters alone, without a cell's bar before them (the text loses what the
            // reading made of it, as the bar passes would take it out) and without a link's
            // underline running on from under the mark.
            const std::optional<std::string> base = read(withoutUnderline(
                padded(image, mark->letters, mark->x0, b.y0, b.y1, 2), mark->baseline - b.y0 + 2));
            if (!base)
                continue;
            std::u32string text = Unicode::decode(*base);
            std::erase_if(text, [](char32_t c) { return c == U' ' || c == U'\n'; });
            const std::optional<std::string> again =
                read(padded(image, mark->x0, mark->x1, mark->y0, mark->y1, margin));
            if (!again)
                continue;
            std::u32string note = Unicode::decode(*again);
            std::erase_if(note, [](char32_t c) { return c == U' ' || c == U'\n'; });
            if (text.empty() || !markText(note))
                continue;
            // A bracket's stroke read as "l" or "I" is no letter of the mark.
            if ((mark->opens && note.front() != U'[' && note.front() != U'(') ||
                (mark->closes && note.back() != U']' && note.back() != U')'))
                continue;

            text += note;
            if (text == old)
                continue;
            word.text = Unicode::encode(text);
            word.rewritten = true;
            any = true;
            ++changed;
        }
        if (any)
            rejoinWords(line);
    }
    return changed;
}

}  // namespace VozudOzev
