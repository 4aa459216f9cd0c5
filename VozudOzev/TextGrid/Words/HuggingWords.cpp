#include "VozudOzev/TextGrid/Words/HuggingWords.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev {

namespace {

using Tuning = HuggingWords::Tuning;

// The inked columns of a word's columns [from, to) of the mask: the first and last, and the
// widest blank between two of them; nothing when the word has no ink.
struct Ink {
    int first = 0;
    int last = 0;
    int widestBlank = 0;
};

std::optional<Ink> inkOf(const std::vector<bool>& inked, int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(inked.size()));
    std::optional<Ink> ink;
    for (int x = from; x < to; ++x) {
        if (!inked[static_cast<size_t>(x)])
            continue;
        if (!ink)
            ink = Ink{x, x, 0};
        ink->widestBlank = std::max(ink->widestBlank, x - ink->last - 1);
        ink->last = x;
    }
    return ink;
}

bool letterOrDigit(char32_t c)
{
    return Unicode::isLetter(c) || (c >= U'0' && c <= U'9');
}

int columnOf(const InkMask& mask, double x)
{
    return static_cast<int>(std::lround(x)) - mask.x0;
}

}  // namespace

std::optional<HuggingWords::Blanks> HuggingWords::blanksOf(const Image& image, const OCRWord& left,
                                                            const OCRWord& right, double h, const Tuning& t)
{
    // The boxes are the reading's, off the ink by a pixel or so either way.
    const double slack = std::max(1.0, t.boxSlack * h);
    const double top = std::min(left.bbox.y, right.bbox.y);
    const double bottom = std::max(left.bbox.maxY(), right.bbox.maxY());
    const double x0 = left.bbox.x - slack;
    const InkMask mask =
        InkMask::of(image, BBox{x0, top, right.bbox.maxX() + slack - x0, bottom - top}, t.inkShare);
    if (mask.width < 3 || mask.height < 3)
        return std::nullopt;
    // Rows inked right across the pair are a rule or an underline: they tell no letters apart.
    std::vector<bool> inked(static_cast<size_t>(mask.width), false);
    for (int y = 0; y < mask.height; ++y) {
        if (mask.rowCount(y) >= t.lineRow * mask.width)
            continue;
        for (int x = 0; x < mask.width; ++x)
            inked[static_cast<size_t>(x)] = inked[static_cast<size_t>(x)] || mask.at(x, y);
    }
    // Ink between the two that neither word holds (a run of inked columns reaching neither
    // box): a glyph the reading left out, or a rule.
    const int leftEnd = columnOf(mask, left.bbox.maxX() + slack);
    const int rightStart = columnOf(mask, right.bbox.x - slack);
    for (int x = 0; x < mask.width;) {
        int end = x;
        while (end < mask.width && inked[static_cast<size_t>(end)])
            ++end;
        if (end > x && x > leftEnd && end <= rightStart)
            return std::nullopt;
        x = std::max(end, x + 1);
    }
    // The words part at the blank nearest the middle of the gap between their boxes.
    const double middle = 0.5 * (left.bbox.maxX() + right.bbox.x) - mask.x0;
    int from = -1;
    int to = -1;
    double best = 0;
    for (int x = 0; x < mask.width;) {
        if (inked[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < mask.width && !inked[static_cast<size_t>(end)])
            ++end;
        const double off = std::max({0.0, x - middle, middle - end});
        if (x > 0 && end < mask.width && (from < 0 || off < best)) {
            from = x;
            to = end;
            best = off;
        }
        x = end;
    }
    if (from < 0 || best > slack)
        return std::nullopt;
    const std::optional<Ink> a = inkOf(inked, 0, from);
    const std::optional<Ink> b = inkOf(inked, to, mask.width);
    if (!a || !b)
        return std::nullopt;
    const int shown = a->widestBlank == 0 || b->widestBlank == 0 ? std::max(a->widestBlank, b->widestBlank)
                                                                  : std::min(a->widestBlank, b->widestBlank);
    return Blanks{to - from, std::max(a->widestBlank, b->widestBlank), shown};
}

bool HuggingWords::hugs(const std::string& left, const std::string& right, const Blanks& blanks, double h,
                        const Tuning& t)
{
    const std::u32string a = Unicode::decode(left);
    const std::u32string b = Unicode::decode(right);
    if (a.empty() || b.empty() || blanks.between >= t.maxBlank * h)
        return false;
    // A bracket, quote, hyphen or stop keeps the room its glyph leaves; between two letters
    // a blank as wide as the letters' widest may still be a thin space, and a mark inside
    // one word ("C++17") widens its blanks beyond the other's.
    if (!letterOrDigit(a.back()) || !letterOrDigit(b.front()))
        return blanks.between <= blanks.inside + t.markRoom * h;
    return blanks.between < blanks.bothShow;
}

std::vector<OCRLine> HuggingWords::joined(const std::vector<OCRLine>& lines, const Image& image, double h,
                                          std::vector<BBox>& where, std::vector<BBox>& doubtful,
                                          const Tuning& t)
{
    std::vector<OCRLine> out = lines;
    for (OCRLine& line : out) {
        std::vector<OCRWord> words = line.words;
        std::stable_sort(words.begin(), words.end(),
                         [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
        std::vector<OCRWord> kept;
        bool changed = false;
        for (OCRWord& w : words) {
            if (!kept.empty()) {
                OCRWord& last = kept.back();
                const double gap = w.bbox.x - last.bbox.maxX();
                const double shared = std::min(last.bbox.maxY(), w.bbox.maxY()) - std::max(last.bbox.y, w.bbox.y);
                const bool oneLine = shared >= t.minOverlap * std::min(last.bbox.h, w.bbox.h);
                std::optional<Blanks> blanks;
                if (gap <= t.phraseGap * h && oneLine && !last.text.empty() && !w.text.empty())
                    blanks = blanksOf(image, last, w, h, t);
                if (blanks && hugs(last.text, w.text, *blanks, h, t)) {
                    const bool letters = letterOrDigit(Unicode::decode(last.text).back()) &&
                                         letterOrDigit(Unicode::decode(w.text).front());
                    last.text += w.text;
                    last.bbox = last.bbox.unite(w.bbox);
                    last.confidence = std::min(last.confidence, w.confidence);
                    last.rewritten = last.rewritten || w.rewritten;
                    last.cells = last.cells || w.cells;
                    where.push_back(last.bbox);
                    if (letters)
                        doubtful.push_back(last.bbox);
                    changed = true;
                    continue;
                }
            }
            kept.push_back(std::move(w));
        }
        if (changed) {
            line.words = std::move(kept);
            rejoinWords(line);
        }
    }
    return out;
}

}  // namespace VozudOzev
