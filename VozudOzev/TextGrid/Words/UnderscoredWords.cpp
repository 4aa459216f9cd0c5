#include "VozudOzev/TextGrid/Words/UnderscoredWords.hpp"

#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev {

namespace {

size_t underscoreCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '_'));
}

// The mask's ink pixels in row y over the columns [x0, x1].
int inkAcross(const InkMask& mask, int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += mask.at(x, y) ? 1 : 0;
    return n;
}

}  // namespace

std::optional<int> UnderscoredWords::underscoresBetween(const Image& image, const OCRWord& left, const OCRWord& right, double h,
                                         std::optional<double> pitch, const Tuning& t)
{
    if (left.text.empty() || right.text.empty() || !(h >= 4))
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
    const InkMask mask =
        InkMask::of(image, BBox{left.bbox.x, top, right.bbox.maxX() - left.bbox.x, deepest - top}, 0.4);
    if (mask.width < 4 || mask.height < 4)
        return std::nullopt;

    // The baseline: where most letters (tall pieces starting within the words, not the next
    // line's) end.
    const double startsBy = top + 0.6 * (bottom - top) - mask.y0;
    std::vector<int> feet;
    for (const InkMask::Component& c : mask.components())
        if (c.y1 - c.y0 + 1 >= t.letterHeight * h && c.y0 <= startsBy)
            feet.push_back(c.y1);
    if (feet.size() < 2)
        return std::nullopt;
    std::nth_element(feet.begin(), feet.begin() + static_cast<std::ptrdiff_t>(feet.size() / 2), feet.end());
    const int foot = feet[feet.size() / 2];

    // The columns with letter ink down to the baseline; the blanks between are where an
    // underscore can lie (ink higher up, a rule over the row, stands on nothing).
    const int bodyFrom = std::max(0, static_cast<int>(std::floor(foot - t.body * h)));
    std::vector<bool> body(static_cast<size_t>(mask.width), false);
    for (int x = 0; x < mask.width; ++x)
        for (int y = bodyFrom; y <= foot && !body[static_cast<size_t>(x)]; ++y)
            body[static_cast<size_t>(x)] = mask.at(x, y);

    const int zoneFrom = foot + 1;
    const int zoneTo = std::min(mask.height - 1, static_cast<int>(std::floor(foot + t.below * h)));
    const int thickest = static_cast<int>(std::max(2.0, t.thickness * h));
    const int clearBelow = static_cast<int>(std::ceil(t.clearBelow * h));
    // A stroke in the blank [bl, br]: the run of ink along a row of the foot that fills most
    // of the blank, hardly under letters, as thin as a stroke, and clear just below.
    const auto strokeWidth = [&](int bl, int br) -> std::optional<int> {
        const int blank = br - bl + 1;
        for (int y = zoneFrom; y <= zoneTo; ++y) {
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
            if (w < std::max(3.0, t.minWidth * h) || w > t.maxWidth * h || inside < t.fill * blank ||
                w - inside > t.covered * w)
                return std::nullopt;  // the first ink down the blank is not a stroke
            int last = y;
            while (last + 1 < mask.height && 2 * inkAcross(mask, last + 1, a, b) >= w)
                ++last;
            if (last - y + 1 > thickest)
                return std::nullopt;
            const int clearTo = std::min(mask.height - 1, last + clearBelow);
            for (int yy = last + 1; yy <= clearTo; ++yy)
                if (inkAcross(mask, yy, a, b) > t.covered * w)
                    return std::nullopt;
            // A link's underline runs on under the letters beside the blank, broken where it
            // skips a descender; an underscore leaves them bare but for a descender's foot
            // (ink going on from the stroke itself is a descender it touches).
            const int lineFrom = std::max(0, y - 1);
            const int lineTo = std::min(mask.height - 1, last + 1);
            const auto underlined = [&](int x, int step) {
                int letters = 0;
                for (int span = 0; span < t.underlinedLetters + 1 && x >= 0 && x < mask.width; ++span) {
                    int longest = 0;
                    const int start = x;
                    for (int yy = lineFrom; yy <= lineTo; ++yy) {
                        int run = 0;
                        bool fromStroke = span == 0;
                        for (int xx = start; xx >= 0 && xx < mask.width && body[static_cast<size_t>(xx)]; xx += step) {
                            run = mask.at(xx, yy) ? run + 1 : 0;
                            fromStroke = fromStroke && run > 0;
                            if (!fromStroke)
                                longest = std::max(longest, run);
                            x = xx + step;
                        }
                    }
                    letters += longest > t.underline * h ? 1 : 0;
                    while (x >= 0 && x < mask.width && !body[static_cast<size_t>(x)])
                        x += step;
                }
                return letters >= t.underlinedLetters;
            };
            if (underlined(bl - 1, -1) || underlined(br + 1, 1))
                return std::nullopt;
            return w;
        }
        return std::nullopt;
    };
    std::vector<std::pair<int, double>> strokes;  // the width of each, and its blank's middle
    for (int x = 0; x < mask.width;) {
        if (body[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int e = x;
        while (e < mask.width && !body[static_cast<size_t>(e)])
            ++e;
        if (x > 0 && e < mask.width)
            if (const std::optional<int> w = strokeWidth(x, e - 1))
                strokes.emplace_back(*w, mask.x0 + 0.5 * (x + e));
        x = e;
    }
    // Only a stroke more than the words' own underscores, and one where they were parted.
    const size_t read = underscoreCount(left.text) + underscoreCount(right.text);
    if (strokes.size() < read || (!readAtEnd && strokes.size() == read))
        return std::nullopt;
    const double from = std::min(left.bbox.maxX(), right.bbox.x) - t.reach * h;
    const double to = std::max(left.bbox.maxX(), right.bbox.x) + t.reach * h;
    for (const auto& [width, middle] : strokes)
        if (middle > from && middle < to)
            return readAtEnd ? 0 : pitch && *pitch > 0 ? std::max(1, static_cast<int>(std::lround(width / *pitch))) : 1;
    return std::nullopt;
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
