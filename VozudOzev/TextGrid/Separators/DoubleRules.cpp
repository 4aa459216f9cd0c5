#include "VozudOzev/TextGrid/Separators/DoubleRules.hpp"

#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <utility>

namespace VozudOzev {

bool DoubleRules::lettersIn(const Image& image, const BBox& word, double h, const Params& params)
{
    const double pad = params.above * h;
    const InkMask mask = InkMask::of(image, BBox{word.x, word.y - pad, word.w, word.h + 2 * pad});
    if (mask.empty())
        return false;
    // The word's own rows in the mask; a line runs through them and on past the word.
    const int top = std::clamp(static_cast<int>(word.y) - mask.y0, 0, mask.height);
    const int bottom = std::clamp(static_cast<int>(word.maxY() + 0.999) - mask.y0, top, mask.height);
    auto inked = [&](int x, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            n += mask.at(x, y) ? 1 : 0;
        return n;
    };
    // A line's column is inked down the word and runs on past it, a pixel aside at most, on
    // one side at least (the table's last row ends its lines; cells set apart break them).
    auto runsOn = [&](int x, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            n += (mask.at(x, y) || (x > 0 && mask.at(x - 1, y)) || (x + 1 < mask.width && mask.at(x + 1, y))) ? 1 : 0;
        return y1 > y0 && n >= params.runShare * (y1 - y0);
    };
    // The lines' ink is all that joins their columns: crossing rules and the corners of
    // boxed cells; letters in a narrow column stand clear of its borders.
    std::vector<bool> line(mask.ink.size(), false);
    std::vector<std::pair<int, int>> todo;
    for (int x = 0; x < mask.width; ++x)
        if (inked(x, top, bottom) >= params.lineShare * (bottom - top) &&
            (runsOn(x, 0, top) || runsOn(x, bottom, mask.height)))
            for (int y = 0; y < mask.height; ++y)
                if (mask.at(x, y))
                    todo.emplace_back(x, y);
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        const size_t i = static_cast<size_t>(y) * mask.width + x;
        if (line[i])
            continue;
        line[i] = true;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < mask.width && ny < mask.height && mask.at(nx, ny) &&
                    !line[static_cast<size_t>(ny) * mask.width + nx])
                    todo.emplace_back(nx, ny);
            }
    }
    int offLines = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < mask.width; ++x)
            offLines += mask.at(x, y) && !line[static_cast<size_t>(y) * mask.width + x] ? 1 : 0;
    return offLines >= params.letterInk;
}

DoubleRules::Removal DoubleRules::removeInk(std::vector<OCRLine>& lines, const std::vector<double>& rules, double h,
                                            const Image& image, const Params& params)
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
    Removal out;
    removeWords(lines, [&](const OCRWord& w) {
        const int p = pairOf(w);
        if (p < 0 || linesOf[static_cast<size_t>(p)] > static_cast<int>(params.maxLines))
            return false;
        if (lettersIn(image, w.bbox, h, params)) {
            out.kept.push_back(w.bbox);
            return false;
        }
        out.removed.push_back(w.bbox);
        return true;
    });
    return out;
}

}  // namespace VozudOzev
