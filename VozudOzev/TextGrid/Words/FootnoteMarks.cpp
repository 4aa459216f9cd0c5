#include "VozudOzev/TextGrid/Words/FootnoteMarks.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VozudOzev {

namespace {

// How far under the baseline a dagger's tail reaches at least: a share of the letters'
// height, and never less than a few pixels.
constexpr double daggerDrop = 0.15;
constexpr double daggerDropPixels = 2.5;
// Less than that but more than a round foot's pixel: a t or a dagger, the cell is doubted.
constexpr double daggerDoubt = 0.08;
constexpr double daggerDoubtPixels = 1.0;
constexpr double daggerDoubtConfidence = 0.5;
// Ink under the baseline at least this share of the mark's width is no dagger's tail.
constexpr double tailWidth = 0.8;
// A raised mark is a glyph a fifth to three quarters as tall as the letters: less is a
// speck of the line above, more a letter standing on a descender's foot ("pi").
constexpr double minMarkHeight = 0.2;
constexpr double maxMarkHeight = 0.75;
// Letters shorter than this in pixels blur their marks into the digits beside them.
constexpr double minLetterPixels = 8;

// What the reading makes of a raised 1, 2 or 3.
char32_t superscriptOf(char32_t c)
{
    switch (c) {
    case U'1': case U'!': case U'l': case U'I': case U'|': case U'\'': case U'’': case U'‘': case U'i':
        return U'¹';
    case U'2': case U'?': case U'z': case U'Z':
        return U'²';
    case U'3':
        return U'³';
    default:
        return 0;
    }
}

struct Run {
    int x0 = 0, x1 = 0;  // inclusive columns
    int top = 0, bottom = 0;
    int stem = 0;  // the most ink in one column
};

// The word's ink in runs of columns parted by blank columns; rows an underline or rule
// crosses are no ink.
std::vector<Run> runsOf(const Image& image, int x0, int y0, int x1, int y1)
{
    const int w = x1 - x0;
    const int hgt = y1 - y0;
    // The page is the commonest grey of the box: a grid line along one of its edges would
    // pass for the page there and turn the page into ink.
    const std::vector<std::uint8_t> grey = image.cropped(x0, y0, x1, y1).grey();
    const int page = InkMask::commonestGrey(grey);
    std::vector<std::uint8_t> ink(grey.size());
    for (int y = 0; y < hgt; ++y) {
        int count = 0;
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            ink[i] = std::abs(grey[i] - page) > 60 ? 1 : 0;
            count += ink[i];
        }
        if (count > 0.7 * w)
            std::fill_n(ink.begin() + static_cast<std::ptrdiff_t>(y) * w, w, 0);
    }
    std::vector<Run> runs;
    bool open = false;
    for (int x = 0; x <= w; ++x) {
        int top = hgt, bottom = -1, count = 0;
        if (x < w)
            for (int y = 0; y < hgt; ++y)
                if (ink[static_cast<size_t>(y) * w + x]) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    ++count;
                }
        if (bottom >= 0) {
            if (!open)
                runs.push_back(Run{x, x, top, bottom, 0});
            Run& r = runs.back();
            r.stem = std::max(r.stem, count);
            r.x1 = x;
            r.top = std::min(r.top, top);
            r.bottom = std::max(r.bottom, bottom);
            open = true;
        } else {
            open = false;
        }
    }
    return runs;
}

bool isQuote(char32_t c)
{
    return c == U'\'' || c == U'"' || c == U'‘' || c == U'’' || c == U'“' || c == U'”' || c == U'„';
}

struct Tail {
    int widest = 0;      // the most ink columns in one pixel row
    bool parted = false; // a blank row between the baseline and the ink's lowest row
};

// The mark's ink from row `from` down (box coordinates as runsOf's, whose page grey and ink
// contrast it shares).
Tail tailBelow(const Image& image, int x0, int y0, const Run& mark, int from)
{
    const int left = x0 + mark.x0;
    const int right = x0 + mark.x1 + 1;
    const int top = y0 + std::max(from, mark.top);
    const int bottom = y0 + mark.bottom + 1;
    Tail tail;
    if (right - left < 1 || bottom - top < 1)
        return tail;
    const int w = right - left;
    const std::vector<std::uint8_t> grey = image.cropped(left, top, right, bottom).grey();
    const int page = InkMask::commonestGrey(image.cropped(x0, y0, right, bottom).grey());
    for (size_t row = 0; row * w < grey.size(); ++row) {
        int count = 0;
        for (int x = 0; x < w; ++x)
            count += std::abs(grey[row * w + x] - page) > 60 ? 1 : 0;
        tail.widest = std::max(tail.widest, count);
        tail.parted = tail.parted || count == 0;
    }
    return tail;
}

// The feet of the letters before the mark, lowest last, in the rows of the box from y0 (the
// letters' runs found in the word's own rows wy0 to wy1).
std::vector<int> feetBefore(const Image& image, int x0, int x1, int y0, int wy0, int wy1, const Run& mark)
{
    std::vector<int> bottoms;
    for (const Run& r : runsOf(image, x0, wy0, x1, wy1))
        if (r.x1 < mark.x0)
            bottoms.push_back(r.bottom + wy0 - y0);
    std::sort(bottoms.begin(), bottoms.end());
    return bottoms;
}

// The mark the ink of the word's last character `last` shows, or 0 to keep what was read;
// a glyph that could be either lowers the word's confidence.
char32_t markOf(OCRWord& word, char32_t last, const Image& image, double h)
{
    // A "t" or ":" never stands clear of the baseline: raised, it is a digit's mark.
    const bool raisedAnyway = last == U't' || last == U':';
    const char32_t raised = raisedAnyway ? U'¹' : superscriptOf(last);
    const bool daggerLike = last == U't' || last == U'+' || last == U'f';
    if (raised == 0 && !daggerLike)
        return 0;
    const int x0 = std::clamp(static_cast<int>(word.bbox.x) - 1, 0, image.width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(word.bbox.maxX())) + 2, 0, image.width);
    const int y0 = std::clamp(static_cast<int>(word.bbox.y - 0.3 * h), 0, image.height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(word.bbox.maxY() + 0.3 * h)), 0, image.height);
    if (x1 - x0 < 4 || y1 - y0 < 4)
        return 0;
    const std::vector<Run> runs = runsOf(image, x0, y0, x1, y1);
    if (runs.size() < 2)
        return 0;
    const Run& mark = runs.back();
    if (mark.x1 - mark.x0 + 1 > 0.6 * h)
        return 0;
    int top = runs.front().top;
    for (size_t i = 0; i + 1 < runs.size(); ++i)
        top = std::min(top, runs[i].top);
    // The baseline from the word's own box: the margin searched for a dagger's tail
    // holds the next line's ascenders where lines stand close (terminals). Where the
    // higher half of the letters end: a dot under a letter ("ộ", "ạ") or a descender
    // hangs below it.
    const int wy0 = std::clamp(static_cast<int>(word.bbox.y), y0, y1);
    const int wy1 = std::clamp(static_cast<int>(std::ceil(word.bbox.maxY())) + 1, wy0, y1);
    if (wy1 - wy0 < 4)
        return 0;
    const std::vector<int> bottoms = feetBefore(image, x0, x1, y0, wy0, wy1, mark);
    if (bottoms.empty())
        return 0;
    const double baseline = bottoms[(bottoms.size() - 1) / 2];
    const double tall = baseline - top;
    if (tall < minLetterPixels)
        return 0;
    char32_t now = 0;
    const int markW = mark.x1 - mark.x0 + 1;
    const int markH = mark.bottom - mark.top + 1;
    if (markH < minMarkHeight * tall)
        return 0;
    // Raised: clear of the baseline by a third of the letters' height, top near theirs.
    // A "t" or ":" must stand clear of every letter's foot, and be a small mark: letters
    // that touch hang the word's foot on a dot under one of them ("ngọt").
    const double foot = raisedAnyway ? bottoms.front() : baseline;
    const bool small = markH <= (raisedAnyway ? 0.7 : maxMarkHeight) * tall;
    if (raised != 0 && small && mark.bottom <= foot - 0.3 * tall && mark.top <= top + 0.25 * tall) {
        now = raised;
        // Marks the reading gives for either digit: a "1" is one upright stroke, a "2"
        // bends; a raised mark wider than tall is an asterisk. Below eight pixels the
        // strokes blur, so the cell is flagged.
        const bool ambiguous =
            raisedAnyway || last == U'?' || last == U'!' || last == U'\'' || last == U'’' || last == U'‘';
        if (ambiguous) {
            // A quote is kept unless its ink is an asterisk's or a 1's whole stroke:
            // a 2 is never read as one, and an apostrophe tapers.
            const bool quote = last == U'\'' || last == U'’' || last == U'‘';
            now = quote && markW >= markH   ? U'*'
                  : mark.stem >= 0.95 * markH ? U'¹'
                  : quote                     ? 0
                                              : U'²';
            if (markH < 8)
                word.confidence = std::min(word.confidence, 0.5);
        }
    }
    // A dagger hangs well below the baseline; a "t" stands on it, its foot's curve a
    // pixel or two under it as any round letter's.
    // A dagger's tail is a stroke down from the baseline; ink as wide as the mark, or
    // parted from the letter by a blank row, is an underline or an underscore the
    // letter stands on.
    const Tail tail = daggerLike ? tailBelow(image, x0, y0, mark, static_cast<int>(baseline) + 1) : Tail{};
    const bool daggerTop = daggerLike && mark.top <= top + 0.1 * tall && !tail.parted &&
                           tail.widest < tailWidth * (mark.x1 - mark.x0 + 1);
    if (now == 0 && daggerTop && mark.bottom >= baseline + std::max(daggerDropPixels, daggerDrop * tall))
        now = U'†';
    // Between a t's foot and a dagger's tail the glyph could be either: the reading
    // stays, doubted.
    if (now == 0 && daggerTop && mark.bottom >= baseline + std::max(daggerDoubtPixels, daggerDoubt * tall))
        word.confidence = std::min(word.confidence, daggerDoubtConfidence);
    return now;
}

}  // namespace

int FootnoteMarks::apply(std::vector<OCRLine>& lines, const Image& image, double h)
{
    if (image.empty() || !(h >= 4) || !std::isfinite(h))
        return 0;
    int changed = 0;
    for (OCRLine& line : lines) {
        bool any = false;
        bool quoteOpen = false;  // an earlier word of the line opened a quote not yet closed
        for (OCRWord& word : line.words) {
            std::u32string cps = Unicode::decode(word.text);
            const bool opened = quoteOpen;
            if (!cps.empty()) {
                const bool closes = cps.size() > 1 && isQuote(cps.back());
                if (isQuote(cps.front()) && !closes)
                    quoteOpen = true;
                else if (closes)
                    quoteOpen = false;
            }
            // A word that opens a quote, or follows one opened, ends with its closing quote,
            // raised as any quote is.
            if (cps.size() < 2 || std::any_of(cps.begin(), cps.end() - 1, isQuote) || (opened && isQuote(cps.back())))
                continue;
            const char32_t now = markOf(word, cps.back(), image, h);
            if (now == 0)
                continue;
            cps.back() = now;
            word.text = Unicode::encode(cps);
            any = true;
            ++changed;
        }
        if (any)
            rejoinWords(line);
    }
    return changed;
}

}  // namespace VozudOzev
