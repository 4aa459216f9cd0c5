#include "VozudOzev/TextGrid/Words/UnderscoredWords.hpp"

#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace VozudOzev {

namespace {

using Tuning = UnderscoredWords::Tuning;

size_t underscoreCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '_'));
}

// Whether a word can be part of an identifier: a sign alone ("±", "+") is none, and its
// strokes, not letters, must not set the baseline an underscore is looked for under.
bool identifierPart(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The mask's ink pixels in row y over the columns [x0, x1].
int inkAcross(const InkMask& mask, int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += mask.at(x, y) ? 1 : 0;
    return n;
}

// The ink round two words, with their baseline and the columns that hold letter ink down
// to it; the blanks between those are where an underscore can lie (ink higher up, a rule
// over the row, stands on nothing).
struct Foot {
    const InkMask& mask;
    const InkMask& strokes;  // the same box at the stroke's share: where the underscore is looked for
    const Tuning& t;
    double h = 0;
    int foot = 0;             // the baseline's row
    std::vector<bool> body;   // per column: letter ink just above the baseline
};

// The baseline: where most letters (tall pieces starting within the words, not the next
// line's) end.
std::optional<int> baselineOf(const InkMask& mask, double top, double bottom, double h, const Tuning& t)
{
    const double startsBy = top + t.letterStart * (bottom - top) - mask.y0;
    std::vector<int> feet;
    for (const InkMask::Component& c : mask.components())
        if (c.y1 - c.y0 + 1 >= t.letterHeight * h && c.y0 <= startsBy)
            feet.push_back(c.y1);
    if (feet.size() < 2)
        return std::nullopt;
    std::nth_element(feet.begin(), feet.begin() + static_cast<std::ptrdiff_t>(feet.size() / 2), feet.end());
    return feet[feet.size() / 2];
}

// Whether a line along the rows [from, to] runs on under the letters beside a blank, from
// column x on in direction step: a link's underline, broken where it skips a descender. An
// underscore leaves them bare but for a descender's foot (ink going on from the stroke
// itself is a descender it touches).
bool underlined(const Foot& f, int x, int step, int from, int to)
{
    const InkMask& mask = f.strokes;
    int letters = 0;
    for (int span = 0; span < f.t.underlinedLetters + 1 && x >= 0 && x < mask.width; ++span) {
        int longest = 0;
        const int start = x;
        for (int y = from; y <= to; ++y) {
            int run = 0;
            bool fromStroke = span == 0;
            for (int xx = start; xx >= 0 && xx < mask.width && f.body[static_cast<size_t>(xx)]; xx += step) {
                run = mask.at(xx, y) ? run + 1 : 0;
                fromStroke = fromStroke && run > 0;
                if (!fromStroke)
                    longest = std::max(longest, run);
                x = xx + step;
            }
        }
        letters += longest > f.t.underline * f.h ? 1 : 0;
        while (x >= 0 && x < mask.width && !f.body[static_cast<size_t>(x)])
            x += step;
    }
    return letters >= f.t.underlinedLetters;
}

// The width of the underscore in the blank [bl, br]: the first ink down the blank under the
// baseline, a run along its row that fills most of the blank, hardly under letters, as thin
// as a stroke, clear just below, and no underline.
std::optional<int> strokeWidth(const Foot& f, int bl, int br)
{
    const InkMask& mask = f.strokes;
    const int blank = br - bl + 1;
    const int deepest = std::min(mask.height - 1, static_cast<int>(std::floor(f.foot + f.t.below * f.h)));
    for (int y = f.foot + 1; y <= deepest; ++y) {
        int x = bl;
        while (x <= br && !mask.at(x, y))
            ++x;
        if (x > br)
            continue;
        int a = x;
        int b = x;
        while (a > 0 && mask.at(a - 1, y))
            --a;
        while (b + 1 < mask.width && mask.at(b + 1, y))
            ++b;
        const int w = b - a + 1;
        const int inside = std::min(b, br) - std::max(a, bl) + 1;
        if (w < std::max(3.0, f.t.minWidth * f.h) || w > f.t.maxWidth * f.h || inside < f.t.fill * blank ||
            w - inside > f.t.covered * w)
            return std::nullopt;
        int last = y;
        while (last + 1 < mask.height && 2 * inkAcross(mask, last + 1, a, b) >= w)
            ++last;
        if (last - y + 1 > std::max(2.0, f.t.thickness * f.h))
            return std::nullopt;
        const int clearTo = std::min(mask.height - 1, last + static_cast<int>(std::ceil(f.t.clearBelow * f.h)));
        for (int yy = last + 1; yy <= clearTo; ++yy)
            if (inkAcross(mask, yy, a, b) > f.t.covered * w)
                return std::nullopt;
        // The letters' own feet are no underline: a stroke right under them is looked along
        // from the row under the baseline.
        const int from = std::max(f.foot + 1, y - 1);
        const int to = std::min(mask.height - 1, last + 1);
        if (underlined(f, bl - 1, -1, from, to) || underlined(f, br + 1, 1, from, to))
            return std::nullopt;
        return w;
    }
    return std::nullopt;
}

// Where two words part, and what they read.
struct Parting {
    const std::string& left;
    const std::string& right;
    bool readAtEnd = false;  // an underscore read at an end of one of them
    double from = 0;         // image columns round the parting where the stroke's middle may lie
    double to = 0;
};

// The width of the stroke in a blank between letters that joins the two words, over the
// foot's stroke mask; nothing when there is none, or no more than the words hold already.
std::optional<int> strokeAtParting(Foot f, const Parting& p)
{
    const InkMask& mask = f.mask;
    f.body.assign(static_cast<size_t>(mask.width), false);
    const int bodyFrom = std::max(0, static_cast<int>(std::floor(f.foot - f.t.body * f.h)));
    for (int x = 0; x < mask.width; ++x)
        for (int y = bodyFrom; y <= f.foot && !f.body[static_cast<size_t>(x)]; ++y)
            f.body[static_cast<size_t>(x)] = mask.at(x, y);
    std::vector<std::pair<int, double>> strokes;  // the width of each, and its blank's middle
    for (int x = 0; x < mask.width;) {
        int e = x;
        while (e < mask.width && !f.body[static_cast<size_t>(e)])
            ++e;
        if (e > x && x > 0 && e < mask.width)
            if (const std::optional<int> w = strokeWidth(f, x, e - 1))
                strokes.emplace_back(*w, mask.x0 + 0.5 * (x + e));
        x = std::max(e, x + 1);
    }
    // Only a stroke more than the words' own underscores, and one where they were parted.
    const size_t read = underscoreCount(p.left) + underscoreCount(p.right);
    if (strokes.size() < read || (!p.readAtEnd && strokes.size() == read))
        return std::nullopt;
    for (const auto& [width, middle] : strokes)
        if (middle > p.from && middle < p.to)
            return width;
    return std::nullopt;
}

}  // namespace

std::optional<int> UnderscoredWords::underscoresBetween(const Image& image, const OCRWord& left, const OCRWord& right,
                                                        double h, std::optional<double> pitch, const Tuning& t)
{
    if (!identifierPart(left.text) || !identifierPart(right.text) || !(h >= 4))
        return std::nullopt;
    // An underscore read at the words' ends, parted from the other word by a space that is
    // not there, is the stroke itself.
    const bool readAtEnd = left.text.back() == '_' || right.text.front() == '_';
    // Word boxes may take the stroke in, or even overlap: the whole of both words is looked at.
    const double gap = right.bbox.x - left.bbox.maxX();
    if (gap > t.maxGap * h || right.bbox.maxX() <= left.bbox.x)
        return std::nullopt;
    const double top = std::min(left.bbox.y, right.bbox.y);
    const double bottom = std::max(left.bbox.maxY(), right.bbox.maxY());
    const double deepest = bottom + (t.below + t.thickness + t.clearBelow) * h;
    const BBox around{left.bbox.x, top, right.bbox.maxX() - left.bbox.x, deepest - top};
    const InkMask mask = InkMask::of(image, around, t.inkShare);
    if (mask.width < 4 || mask.height < 4)
        return std::nullopt;
    const std::optional<int> baseline = baselineOf(mask, top, bottom, h, t);
    if (!baseline)
        return std::nullopt;
    const Parting parting{left.text, right.text, readAtEnd, std::min(left.bbox.maxX(), right.bbox.x) - t.reach * h,
                          std::max(left.bbox.maxX(), right.bbox.x) + t.reach * h};
    std::optional<int> width = strokeAtParting(Foot{mask, mask, t, h, *baseline, {}}, parting);
    // Only where the page's ink shows none is a paler one looked for, the palest last: the
    // paler the share, the more of the letters' soft edges pass for ink and hide a stroke.
    for (const double share : {t.strokeShare, t.faintestShare}) {
        if (width || share >= t.inkShare)
            break;
        const InkMask faint = InkMask::of(image, around, share);
        width = strokeAtParting(Foot{mask, faint, t, h, *baseline, {}}, parting);
    }
    if (!width)
        return std::nullopt;
    return readAtEnd ? 0 : pitch && *pitch > 0 ? std::max(1, static_cast<int>(std::lround(*width / *pitch))) : 1;
}

std::vector<OCRLine> UnderscoredWords::joined(const std::vector<OCRLine>& lines, const Image& image, double h,
                                              std::optional<double> pitch, std::vector<BBox>& where,
                                              const Tuning& tuning)
{
    std::vector<OCRLine> out;
    out.reserve(lines.size());
    for (const OCRLine& line : lines) {
        std::vector<OCRWord> words = line.words;
        std::stable_sort(words.begin(), words.end(),
                         [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
        std::vector<OCRWord> kept;
        for (OCRWord& w : words) {
            if (!kept.empty()) {
                if (const std::optional<int> n = underscoresBetween(image, kept.back(), w, h, pitch, tuning)) {
                    OCRWord& last = kept.back();
                    last.text += std::string(static_cast<size_t>(*n), '_') + w.text;
                    last.bbox = last.bbox.unite(w.bbox);
                    last.confidence = std::min(last.confidence, w.confidence);
                    last.rewritten = true;
                    where.push_back(last.bbox);
                    continue;
                }
            }
            kept.push_back(std::move(w));
        }
        OCRLine copy = line;
        if (kept.size() != line.words.size()) {
            copy.words = std::move(kept);
            rejoinWords(copy);
        }
        out.push_back(std::move(copy));
    }
    return out;
}

}  // namespace VozudOzev
