#include "VozudOzev/TextGrid/Grid/FacingEdgeColumns.hpp"
#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/TextGrid/Grid/ColumnRowWords.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace VozudOzev {

namespace {

// The most of xs that lie within tolerance of one another.
size_t largestLinedUp(std::vector<double> xs, double tolerance)
{
    std::sort(xs.begin(), xs.end());
    size_t best = 0;
    for (size_t i = 0, j = 0; j < xs.size(); ++j) {
        while (xs[j] - xs[i] > tolerance)
            ++i;
        best = std::max(best, j - i + 1);
    }
    return best;
}

// The x of each distinct text: a value repeated row under row has one width, so it lines up
// at both ends however its column is aligned and shows neither.
std::vector<double> distinctXs(const std::vector<std::pair<std::string, double>>& sides)
{
    std::vector<double> xs;
    std::vector<std::string_view> seen;
    for (const auto& [text, x] : sides)
        if (std::find(seen.begin(), seen.end(), text) == seen.end()) {
            seen.push_back(text);
            xs.push_back(x);
        }
    return xs;
}

struct Facing {
    double end = 0;    // where the left text ends
    double start = 0;  // where the right text starts
};

// How many rows show the facing edge, or nothing where a row's text stops short of it, words
// run over it in more than a few rows, or a side lines up on its outer edge too (a margin).
std::optional<size_t> rowsShowing(const std::vector<std::vector<const TextSegment*>>& rows, Facing f, double h,
                                  const FacingEdgeColumns::Params& p)
{
    const double tolerance = p.alignment * h;
    const double middle = (f.end + f.start) / 2;
    std::vector<std::pair<std::string, double>> leftStarts;
    std::vector<std::pair<std::string, double>> rightEnds;
    size_t both = 0;
    size_t crossed = 0;
    for (const std::vector<const TextSegment*>& row : rows) {
        if (std::any_of(row.begin(), row.end(), [&](const TextSegment* w) {
                return w->bbox.x < middle && middle < w->bbox.maxX();
            })) {
            ++crossed;
            continue;
        }
        double leftLo = std::numeric_limits<double>::max();
        double leftHi = std::numeric_limits<double>::lowest();
        double rightLo = std::numeric_limits<double>::max();
        double rightHi = std::numeric_limits<double>::lowest();
        std::string leftText;
        std::string rightText;
        for (const TextSegment* w : row) {
            if (w->bbox.maxX() <= middle) {
                leftLo = std::min(leftLo, w->bbox.x);
                leftHi = std::max(leftHi, w->bbox.maxX());
                leftText += (leftText.empty() ? "" : " ") + w->text;
            } else {
                rightLo = std::min(rightLo, w->bbox.x);
                rightHi = std::max(rightHi, w->bbox.maxX());
                rightText += (rightText.empty() ? "" : " ") + w->text;
            }
        }
        const bool left = leftLo <= leftHi;
        const bool right = rightLo <= rightHi;
        if ((left && std::abs(leftHi - f.end) > tolerance) || (right && std::abs(rightLo - f.start) > tolerance))
            return std::nullopt;
        if (left)
            leftStarts.emplace_back(std::move(leftText), leftLo);
        if (right)
            rightEnds.emplace_back(std::move(rightText), rightHi);
        if (left && right) {
            if (rightLo - leftHi < p.minBlank * h)
                return std::nullopt;
            ++both;
        }
    }
    const auto aligned = [&](const std::vector<double>& xs) {
        return static_cast<double>(largestLinedUp(xs, tolerance)) >= p.alignedShare * static_cast<double>(xs.size());
    };
    // A lone mark (a bullet, an icon) leads its text: where most rows start so, it is no cell.
    const auto mark = [](const std::string& text) {
        return Unicode::graphemes(text).size() == 1 && !Unicode::hasAlphanumeric(text);
    };
    const auto marks = std::count_if(leftStarts.begin(), leftStarts.end(), [&](const auto& side) { return mark(side.first); });
    // Left text lined up at both ends is a column of items of one width (quoted marks, codes)
    // when many distinct items show it; a paragraph's first words are seldom that even.
    const std::vector<double> starts = distinctXs(leftStarts);
    std::vector<std::string_view> items;
    for (const auto& [text, x] : leftStarts)
        if (!mark(text) && std::find(items.begin(), items.end(), text) == items.end())
            items.push_back(text);
    const bool evenItems = static_cast<double>(items.size()) >= p.minEvenItems;
    if (2 * static_cast<size_t>(marks) > leftStarts.size() ||
        static_cast<double>(crossed) > p.crossShare * static_cast<double>(rows.size()) ||
        static_cast<double>(both) < p.minRows || (aligned(starts) && !evenItems) || aligned(distinctXs(rightEnds)))
        return std::nullopt;
    return both;
}

}  // namespace

std::vector<double> FacingEdgeColumns::cuts(const std::vector<std::vector<TextSegment>>& rows,
                                            const std::vector<Band>& columns, double h, const Params& params)
{
    std::vector<double> out;
    if (!(h > 0))
        return out;
    for (const Band& column : columns) {
        std::vector<std::vector<const TextSegment*>> in = columnRowWords(rows, column);
        for (std::vector<const TextSegment*>& words : in)
            std::sort(words.begin(), words.end(), [](const TextSegment* a, const TextSegment* b) {
                return a->bbox.x < b->bbox.x;
            });
        if (static_cast<double>(in.size()) < params.minRows)
            continue;
        // Each blank between a row's words is a candidate; the one most rows show wins.
        std::optional<Facing> best;
        size_t bestRows = 0;
        for (const std::vector<const TextSegment*>& row : in)
            for (size_t k = 1; k < row.size(); ++k) {
                const Facing f{row[k - 1]->bbox.maxX(), row[k]->bbox.x};
                if (f.start - f.end < params.minBlank * h)
                    continue;
                const std::optional<size_t> showing = rowsShowing(in, f, h, params);
                if (showing && *showing > bestRows) {
                    best = f;
                    bestRows = *showing;
                }
            }
        if (best)
            out.push_back((best->end + best->start) / 2);
    }
    return out;
}

std::vector<std::vector<size_t>> FacingEdgeColumns::rowsOf(const std::vector<TextSegment>& segs,
                                                           const std::vector<size_t>& row, double x, Band column,
                                                           double h, const Params& params)
{
    std::vector<size_t> byMiddle = row;
    std::sort(byMiddle.begin(), byMiddle.end(),
              [&](size_t a, size_t b) { return segs[a].bbox.midY() < segs[b].bbox.midY(); });
    std::vector<std::vector<size_t>> lines;
    for (size_t k = 0; k < byMiddle.size(); ++k) {
        if (k == 0 || segs[byMiddle[k]].bbox.midY() - segs[byMiddle[k - 1]].bbox.midY() > params.lineGap * h)
            lines.emplace_back();
        lines.back().push_back(byMiddle[k]);
    }
    const auto bothSides = [&](const std::vector<size_t>& line) {
        const auto inside = [&](double lo, double hi) {
            return std::any_of(line.begin(), line.end(), [&](size_t i) {
                return lo <= segs[i].bbox.midX() && segs[i].bbox.midX() < hi;
            });
        };
        return inside(column.lo, x) && inside(x, column.hi);
    };
    if (lines.size() < 2 || !std::all_of(lines.begin(), lines.end(), bothSides))
        return {row};
    // Each line keeps its phrases in the order the row held them.
    for (std::vector<size_t>& line : lines)
        std::sort(line.begin(), line.end(), [&](size_t a, size_t b) {
            return std::find(row.begin(), row.end(), a) < std::find(row.begin(), row.end(), b);
        });
    return lines;
}

}  // namespace VozudOzev
