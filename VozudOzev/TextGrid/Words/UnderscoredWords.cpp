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

// An identifier's part in plain ASCII, as names in code are; a link's words in another
// script are text, their blanks word spaces.
bool asciiIdentifierPart(const std::string& text)
{
    return identifierPart(text) &&
           std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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
    std::vector<bool> rule;   // per column: ink from over the words down to the baseline, a ruling line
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

// Marks the columns with letter ink just above the baseline.
void markBody(Foot& f)
{
    const InkMask& mask = f.mask;
    f.body.assign(static_cast<size_t>(mask.width), false);
    const int bodyFrom = std::max(0, static_cast<int>(std::floor(f.foot - f.t.body * f.h)));
    for (int x = 0; x < mask.width; ++x)
        for (int y = bodyFrom; y <= f.foot && !f.body[static_cast<size_t>(x)]; ++y)
            f.body[static_cast<size_t>(x)] = mask.at(x, y);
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
    markBody(f);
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

// The ink round two words, from their tops to under where an underscore can lie, and the
// baseline; nothing when they lie too far apart for one identifier.
struct PairInk {
    InkMask mask;
    BBox around;
    int baseline = 0;
};

// The ink in `around` and the baseline of the words between top and bottom there.
std::optional<PairInk> inkWithBaseline(const Image& image, const BBox& around, double top, double bottom, double h,
                                       const Tuning& t)
{
    InkMask mask = InkMask::of(image, around, t.inkShare);
    if (mask.width < 4 || mask.height < 4)
        return std::nullopt;
    const std::optional<int> baseline = baselineOf(mask, top, bottom, h, t);
    if (!baseline)
        return std::nullopt;
    return PairInk{std::move(mask), around, *baseline};
}

std::optional<PairInk> pairInk(const Image& image, const OCRWord& left, const OCRWord& right, double h, const Tuning& t)
{
    // Word boxes may take the stroke in, or even overlap: the whole of both words is looked at.
    const double gap = right.bbox.x - left.bbox.maxX();
    if (gap > t.maxGap * h || right.bbox.maxX() <= left.bbox.x)
        return std::nullopt;
    const double top = std::min(left.bbox.y, right.bbox.y);
    const double bottom = std::max(left.bbox.maxY(), right.bbox.maxY());
    const double deepest = bottom + (t.below + t.thickness + t.clearBelow) * h;
    const BBox around{left.bbox.x, top, right.bbox.maxX() - left.bbox.x, deepest - top};
    return inkWithBaseline(image, around, top, bottom, h, t);
}

// Whether the column x shows ink in row y, or is where a line breaks round a descender: ink
// a row or two above or below.
bool lineOrSkip(const InkMask& mask, int x, int y, int rows)
{
    for (int yy = std::max(0, y - rows); yy <= std::min(mask.height - 1, y + rows); ++yy)
        if (mask.at(x, yy))
            return true;
    return false;
}

// The share of the columns [x0, x1] with ink in row y, leaving out those where a line
// breaks round a descender.
double underlineShare(const Foot& f, int y, int x0, int x1)
{
    int ink = 0;
    int looked = 0;
    for (int x = x0; x <= x1; ++x) {
        ink += f.mask.at(x, y) ? 1 : 0;
        looked += f.mask.at(x, y) || !lineOrSkip(f.mask, x, y, f.t.descenderRows) ? 1 : 0;
    }
    return looked > 0 ? static_cast<double>(ink) / looked : 0;
}

// The words of a line in mask columns, as [start, end] pairs.
using Spans = std::vector<std::pair<double, double>>;

// The last column of the line in row y from column x on in direction step, short of a
// ruling line: it breaks round descenders, and skip-ink leaves a blank or two beside them.
int lineEnd(const Foot& f, int x, int y, int step)
{
    const int gap = std::max(2, static_cast<int>(std::lround(f.t.breakWidth * f.h)));
    int end = x;
    for (int xx = x + step, blank = 0; xx >= 0 && xx < f.mask.width && blank <= gap && !f.rule[static_cast<size_t>(xx)];
         xx += step) {
        const bool on = lineOrSkip(f.mask, xx, y, f.t.descenderRows);
        blank = on ? 0 : blank + 1;
        end = on ? xx : end;
    }
    return end;
}

// Whether the line in row y under the blank [bl, br] ends where the letters do (a link's
// underline), not beyond them (a rule under the row).
bool endsWithLetters(const Foot& f, int y, int bl, int br)
{
    const int a = lineEnd(f, bl, y, -1);
    const int b = lineEnd(f, br, y, 1);
    const int slack = static_cast<int>(std::lround(f.t.endSlack * f.h));
    auto lettersNear = [&](int from, int to) {
        for (int x = std::max(0, from); x <= std::min(f.mask.width - 1, to); ++x)
            if (f.body[static_cast<size_t>(x)] && !f.rule[static_cast<size_t>(x)])
                return true;
        return false;
    };
    return lettersNear(a, a + slack) && lettersNear(b - slack, b);
}

// Whether a line under the blank [bl, br] between words i and i + 1, crossing it but where
// it breaks round a descender, runs on under the letters of both.
bool underlinedBlank(const Foot& f, int bl, int br, const Spans& words, size_t i)
{
    const InkMask& mask = f.mask;
    const int deepest = std::min(mask.height - 1, static_cast<int>(std::floor(f.foot + f.t.below * f.h)));
    const int reach = std::max(2, static_cast<int>(std::lround(f.t.underlineReach * f.h)));
    const int from = std::max({0, bl - reach, static_cast<int>(std::ceil(words[i].first))});
    const int to = std::min({mask.width - 1, br + reach, static_cast<int>(std::floor(words[i + 1].second))});
    if (bl - from < 2 || to - br < 2)
        return false;
    for (int y = f.foot + 1; y <= deepest; ++y)
        if (2 * inkAcross(mask, y, bl, br) >= br - bl + 1 && underlineShare(f, y, bl, br) >= f.t.acrossShare &&
            underlineShare(f, y, from, bl - 1) >= f.t.underlineShare &&
            underlineShare(f, y, br + 1, to) >= f.t.underlineShare)
            return endsWithLetters(f, y, bl, br);
    return false;
}

// The blank between letters that overlaps the gap between words i and i + 1 the most: its
// width in pixels, and whether a link's underline runs under it.
struct Blank {
    int width = 0;
    bool underlined = false;
};

std::optional<Blank> blankAfter(const Foot& f, const Spans& words, size_t i)
{
    const double gapFrom = words[i].second;
    const double gapTo = words[i + 1].first;
    std::optional<Blank> best;
    double most = 0;
    for (int x = std::max(0, static_cast<int>(words[i].first)); x < f.mask.width && x < gapTo;) {
        int e = x;
        while (e < f.mask.width && !f.body[static_cast<size_t>(e)])
            ++e;
        const double overlap = std::min<double>(e, gapTo) - std::max<double>(x, gapFrom);
        if (e > x && x > 0 && e < f.mask.width && overlap > most) {
            most = overlap;
            best = Blank{e - x, underlinedBlank(f, x, e - 1, words, i)};
        }
        x = std::max(e, x + 1);
    }
    return best;
}

std::vector<OCRWord> inOrder(const OCRLine& line)
{
    std::vector<OCRWord> words = line.words;
    std::stable_sort(words.begin(), words.end(), [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
    return words;
}

// `w` joined to the end of `last` by `underscores` underscores, the word marked rewritten.
void joinInto(OCRWord& last, const OCRWord& w, size_t underscores, std::vector<BBox>& where)
{
    last.text += std::string(underscores, '_') + w.text;
    last.bbox = last.bbox.unite(w.bbox);
    last.confidence = std::min(last.confidence, w.confidence);
    last.rewritten = true;
    where.push_back(last.bbox);
}

// The ink of a line's words with its baseline, a text height wider on each side, where a
// rule under the row runs on and a link's underline does not.
std::optional<PairInk> lineInk(const std::vector<OCRWord>& words, const Image& image, double h, const Tuning& t)
{
    double x0 = words.front().bbox.x;
    double x1 = x0;
    double top = words.front().bbox.y;
    double bottom = top;
    for (const OCRWord& w : words) {
        x1 = std::max(x1, w.bbox.maxX());
        top = std::min(top, w.bbox.y);
        bottom = std::max(bottom, w.bbox.maxY());
    }
    const double deepest = bottom + (t.below + t.thickness + t.clearBelow) * h;
    // A few rows over the words too: a ruling line runs on over them, letters do not.
    const double over = std::max(2.0, t.ruleOver * h);
    const BBox around{x0 - h, top - over, x1 - x0 + 2 * h, deepest - top + over};
    return inkWithBaseline(image, around, top, bottom, h, t);
}

// The blank after each word of a line in reading order, where it and the next can be parts
// of one identifier.
std::vector<std::optional<Blank>> blanksOf(const std::vector<OCRWord>& words, const Image& image, double h,
                                           const Tuning& t)
{
    std::vector<std::optional<Blank>> blanks(words.size());
    const std::optional<PairInk> ink = words.size() >= 2 ? lineInk(words, image, h, t) : std::nullopt;
    if (!ink)
        return blanks;
    Foot f{ink->mask, ink->mask, t, h, ink->baseline, {}, {}};
    markBody(f);
    for (int x = 0; x < f.mask.width; ++x) {
        int y = 0;
        while (y <= f.foot && f.mask.at(x, y))
            ++y;
        f.rule.push_back(y > f.foot);
    }
    Spans spans;
    for (const OCRWord& w : words)
        spans.emplace_back(w.bbox.x - ink->mask.x0, w.bbox.maxX() - ink->mask.x0);
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        const double gap = words[i + 1].bbox.x - words[i].bbox.maxX();
        if (asciiIdentifierPart(words[i].text) && asciiIdentifierPart(words[i + 1].text) && gap > 0 &&
            gap <= t.maxGap * h)
            blanks[i] = blankAfter(f, spans, i);
    }
    return blanks;
}

// The blank after each word of each line.
std::vector<std::vector<std::optional<Blank>>> blanksAfter(const std::vector<OCRLine>& lines, const Image& image,
                                                           double h, const Tuning& t)
{
    std::vector<std::vector<std::optional<Blank>>> out;
    for (const OCRLine& line : lines)
        out.push_back(blanksOf(inOrder(line), image, h, t));
    return out;
}

// The median blank not underlined: the page's word space; nothing over too few.
std::optional<double> wordSpace(const std::vector<std::vector<std::optional<Blank>>>& blanks, const Tuning& t)
{
    std::vector<int> plain;
    for (const auto& line : blanks)
        for (const std::optional<Blank>& b : line)
            if (b && !b->underlined)
                plain.push_back(b->width);
    if (plain.size() < static_cast<size_t>(std::max(1, t.minSpaces)))
        return std::nullopt;
    std::nth_element(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(plain.size() / 2), plain.end());
    return plain[plain.size() / 2];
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
    const std::optional<PairInk> ink = pairInk(image, left, right, h, t);
    if (!ink)
        return std::nullopt;
    const InkMask& mask = ink->mask;
    const BBox& around = ink->around;
    const Parting parting{left.text, right.text, readAtEnd, std::min(left.bbox.maxX(), right.bbox.x) - t.reach * h,
                          std::max(left.bbox.maxX(), right.bbox.x) + t.reach * h};
    std::optional<int> width = strokeAtParting(Foot{mask, mask, t, h, ink->baseline, {}, {}}, parting);
    // Only where the page's ink shows none is a paler one looked for, the palest last: the
    // paler the share, the more of the letters' soft edges pass for ink and hide a stroke.
    for (const double share : {t.strokeShare, t.faintestShare}) {
        if (width || share >= t.inkShare)
            break;
        const InkMask faint = InkMask::of(image, around, share);
        width = strokeAtParting(Foot{mask, faint, t, h, ink->baseline, {}, {}}, parting);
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
        std::vector<OCRWord> words = inOrder(line);
        std::vector<OCRWord> kept;
        for (OCRWord& w : words) {
            if (!kept.empty()) {
                if (const std::optional<int> n = underscoresBetween(image, kept.back(), w, h, pitch, tuning)) {
                    joinInto(kept.back(), w, static_cast<size_t>(*n), where);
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

std::vector<OCRLine> UnderscoredWords::joinedUnderlined(const std::vector<OCRLine>& lines, const Image& image,
                                                        double h, std::optional<double> pitch,
                                                        std::vector<BBox>& where, const Tuning& tuning)
{
    if (pitch || !(h >= 4) || image.empty())
        return lines;
    const std::vector<std::vector<std::optional<Blank>>> blanks = blanksAfter(lines, image, h, tuning);
    const std::optional<double> space = wordSpace(blanks, tuning);
    if (!space)
        return lines;
    std::vector<OCRLine> out = lines;
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::vector<OCRWord> words = inOrder(lines[l]);
        std::vector<OCRWord> kept;
        for (size_t i = 0; i < words.size(); ++i) {
            const std::optional<Blank>& b = i > 0 ? blanks[l][i - 1] : std::nullopt;
            if (b && b->underlined && b->width >= tuning.underscoreSpaces * *space &&
                b->width <= tuning.maxSpaces * *space) {
                joinInto(kept.back(), words[i], 1, where);
                continue;
            }
            kept.push_back(words[i]);
        }
        if (kept.size() != words.size()) {
            out[l].words = std::move(kept);
            rejoinWords(out[l]);
        }
    }
    return out;
}

}  // namespace VozudOzev
