#include "VozudOzev/TextGrid/Separators/DoubleRules.hpp"

#include <algorithm>

namespace VozudOzev {

int DoubleRules::removeInk(std::vector<OCRLine>& lines, const std::vector<double>& rules, double h,
                           std::vector<BBox>& removed, const Params& params)
{
    std::vector<double> xs = rules;
    std::sort(xs.begin(), xs.end());
    // The pair of close rules whose lines the word reaches from one to the other, or -1.
    auto pairOf = [&](const OCRWord& w) -> int {
        for (size_t i = 0; i + 1 < xs.size(); ++i)
            if (xs[i + 1] - xs[i] <= params.maxGap * h && w.bbox.x <= xs[i] + params.reach &&
                w.bbox.maxX() >= xs[i + 1] - params.reach && w.bbox.x >= xs[i] - params.reach - params.overhang * h &&
                w.bbox.maxX() <= xs[i + 1] + params.reach + params.overhang * h)
                return static_cast<int>(i);
        return -1;
    };
    // Lines holding such words, per pair: a narrow column of the table's own (a row
    // header's numbers between the frame and its edge) fills most of them.
    std::vector<int> linesOf(xs.size(), 0);
    for (const OCRLine& line : lines) {
        std::vector<bool> seen(xs.size(), false);
        for (const OCRWord& w : line.words)
            if (const int p = pairOf(w); p >= 0 && !seen[static_cast<size_t>(p)]) {
                seen[static_cast<size_t>(p)] = true;
                ++linesOf[static_cast<size_t>(p)];
            }
    }
    return removeWords(lines, [&](const OCRWord& w) {
        const int p = pairOf(w);
        if (p < 0 || linesOf[static_cast<size_t>(p)] > static_cast<int>(params.maxLines))
            return false;
        removed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
