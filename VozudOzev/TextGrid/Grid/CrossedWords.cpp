#include "VozudOzev/TextGrid/Grid/CrossedWords.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace VozudOzev {

namespace {

std::string joined(const std::vector<std::string>& parts, size_t from, size_t to)
{
    std::string out;
    for (size_t i = from; i < to; ++i)
        out += parts[i];
    return out;
}

}  // namespace

int CrossedWords::split(std::vector<OCRLine>& lines, const std::vector<double>& columnLines, const MergedCells& grid,
                        double h)
{
    // Text heights past a box's edge its letters' ink may stand, the box stopping short.
    constexpr double reach = 0.5;
    int parted = 0;
    for (OCRLine& line : lines) {
        std::vector<OCRWord> out;
        bool changed = false;
        for (const OCRWord& word : line.words) {
            std::vector<OCRWord> pending{word};
            if (word.bbox.h > 1.5 * h) {
                out.push_back(word);
                continue;
            }
            for (double x : columnLines) {
                OCRWord& w = pending.back();
                const std::vector<std::string> chars = Unicode::graphemes(w.text);
                if (chars.size() < 2 || !(w.bbox.x + 1 < x && x < w.bbox.maxX() - 1) || !grid.drawnAcross(x, w.bbox))
                    continue;
                const auto [inkEnd, inkStart] = grid.blankAround(x, w.bbox);
                double leftWidth = inkEnd - w.bbox.x;
                double rightWidth = w.bbox.maxX() - inkStart;
                // No text ink on one side: the box only reaches over the line (a tightly padded
                // cell's rule). A mark read at that end is the line's own ink, parted off for
                // the marks on lines to go; a letter or digit there is the word's.
                const bool markFirst = !Unicode::isAlphanumeric(Unicode::decode(chars.front()).front());
                const bool markLast = !Unicode::isAlphanumeric(Unicode::decode(chars.back()).front());
                // Unless the letters' ink stands just outside the box there: the box, not the
                // text, stops short of it.
                const auto inkBeyond = [&](bool before) {
                    BBox wider = w.bbox;
                    wider.w += reach * h;
                    wider.x -= before ? reach * h : 0;
                    const auto [end, start] = grid.blankAround(x, wider);
                    return before ? end > wider.x : start < wider.maxX();
                };
                if (leftWidth <= 0 && !markFirst && inkBeyond(true))
                    leftWidth = std::max(leftWidth, 1.0);
                if (rightWidth <= 0 && !markLast && inkBeyond(false))
                    rightWidth = std::max(rightWidth, 1.0);
                const bool inkBothSides = leftWidth > 0 && rightWidth > 0;
                size_t best = 0;
                if (leftWidth <= 0 && rightWidth > 0 && markFirst) {
                    best = 1;
                    leftWidth = x - w.bbox.x;
                } else if (rightWidth <= 0 && leftWidth > 0 && markLast) {
                    best = chars.size() - 1;
                    rightWidth = w.bbox.maxX() - x;
                } else if (!inkBothSides) {
                    continue;
                }
                // Letters of one font are about as wide on both sides of the line.
                double bestMiss = std::numeric_limits<double>::infinity();
                for (size_t k = 1; inkBothSides && k < chars.size(); ++k) {
                    const double miss = std::abs(std::log((leftWidth / static_cast<double>(k)) /
                                                          (rightWidth / static_cast<double>(chars.size() - k))));
                    if (miss < bestMiss) {
                        bestMiss = miss;
                        best = k;
                    }
                }
                OCRWord left = w;
                left.text = joined(chars, 0, best);
                left.bbox.w = leftWidth;
                OCRWord right = w;
                right.text = joined(chars, best, chars.size());
                right.bbox.x = w.bbox.maxX() - rightWidth;
                right.bbox.w = rightWidth;
                pending.back() = left;
                pending.push_back(right);
                ++parted;
                changed = true;
            }
            out.insert(out.end(), pending.begin(), pending.end());
        }
        if (!changed)
            continue;
        line.words = std::move(out);
        rejoinWords(line);
    }
    return parted;
}

}  // namespace VozudOzev
