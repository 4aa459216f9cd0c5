#include "VozudOzev/TextGrid/Grid/MergedCells.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace VozudOzev {

MergedCells::MergedCells(const Image& image, const BBox& extent) : extent_(extent)
{
    if (image.width < 5 || image.height < 1 || image.rgb.size() < static_cast<size_t>(image.width) * image.height * 3)
        return;
    width_ = image.width;
    height_ = image.height;
    grey_ = image.grey();
}

MergedCells::MergedCells(const std::vector<std::uint8_t>& grey, const Image& image, const BBox& extent)
    : extent_(extent)
{
    if (image.width < 5 || image.height < 1 || image.rgb.size() < static_cast<size_t>(image.width) * image.height * 3 ||
        grey.size() != static_cast<size_t>(image.width) * image.height)
        return;
    width_ = image.width;
    height_ = image.height;
    grey_ = grey;
}

double MergedCells::drawnDownAt(int xi) const
{
    const int from = std::clamp(static_cast<int>(std::ceil(extent_.y)), 0, height_);
    const int to = std::clamp(static_cast<int>(std::floor(extent_.maxY())), 0, height_);
    if (to <= from || xi < 2 || xi > width_ - 3)
        return 0;
    int on = 0;
    for (int y = from; y < to; ++y)
        on += lineAt(static_cast<size_t>(y) * width_ + xi, xi) ? 1 : 0;
    return static_cast<double>(on) / (to - from);
}

bool MergedCells::lineAt(size_t i, int xi) const
{
    // Two pixels either side see past a thin line; a double rule whose spacing the scale
    // blurred shut stands as one grey line a few pixels wide, seen past from farther out.
    for (int reach = 2; reach <= maxLineReach; ++reach) {
        if (xi < reach || xi >= width_ - reach)
            break;
        const int g = grey_[i];
        const int left = grey_[i - static_cast<size_t>(reach)];
        const int right = grey_[i + static_cast<size_t>(reach)];
        if (std::abs(left - right) < 10 && std::abs(g - left) >= 15 && std::abs(g - right) >= 15)
            return true;
    }
    return false;
}

double MergedCells::drawnDown(double x) const
{
    double best = 0;
    const int cx = static_cast<int>(std::lround(x));
    for (int xi = cx - 2; xi <= cx + 2; ++xi)
        best = std::max(best, drawnDownAt(xi));
    return best;
}

bool MergedCells::drawnUnderInk(double x, int y0, int y1) const
{
    // The line's own pixel column is the one where it stands down most of the table (a
    // letter's stem beside it stands only in its row); it keeps its grey all the way, and a
    // letter over the place covers part of it.
    const int cx = static_cast<int>(std::lround(x));
    const int from = std::clamp(static_cast<int>(std::ceil(extent_.y)), 0, height_);
    const int to = std::clamp(static_cast<int>(std::floor(extent_.maxY())), 0, height_);
    int at = -1;
    std::vector<int> line;
    for (int xi = std::max(2, cx - 2); xi <= std::min(width_ - 3, cx + 2); ++xi) {
        std::vector<int> here;
        for (int y = from; y < to; ++y) {
            const size_t i = static_cast<size_t>(y) * width_ + xi;
            if (lineAt(i, xi))
                here.push_back(grey_[i]);
        }
        if (here.size() > line.size()) {
            line = std::move(here);
            at = xi;
        }
    }
    if (at < 0)
        return false;
    std::nth_element(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(line.size() / 2), line.end());
    const int colour = line[line.size() / 2];
    // A fill as grey as the line (a header bar) is no line: the line stands out beside it.
    int on = 0;
    for (int y = y0; y < y1; ++y) {
        const size_t i = static_cast<size_t>(y) * width_ + at;
        const int g = grey_[i];
        const bool apart = std::max(std::abs(g - grey_[i - 2]), std::abs(g - grey_[i + 2])) >= 15;
        on += std::abs(g - colour) <= 12 && (apart || lineAt(i, at)) ? 1 : 0;
    }
    return on >= 0.9 * (y1 - y0);
}

bool MergedCells::open(double x, const BBox& left, const BBox& right) const
{
    if (grey_.empty() || !std::isfinite(x) || !std::isfinite(left.maxX()) || !std::isfinite(right.x))
        return false;
    // Only the columns between the two words' ink, near x: the words' own strokes would
    // pass for a line.
    const int x0 = std::max({static_cast<int>(std::floor(left.maxX())) + 1, static_cast<int>(std::lround(x)) - 2, 0});
    const int x1 = std::min({static_cast<int>(std::ceil(right.x)) - 1, static_cast<int>(std::lround(x)) + 2, width_ - 1});
    const int y0 = std::clamp(static_cast<int>(std::ceil(std::max(left.y, right.y))), 0, height_);
    const int y1 = std::clamp(static_cast<int>(std::floor(std::min(left.maxY(), right.maxY()))), 0, height_);
    if (y1 - y0 < 3 || drawnDown(x) < 0.5)
        return false;
    if (x1 < x0)
        return !drawnUnderInk(x, y0, y1);
    // A box may take in the line it stands against (a tightly padded cell's rule): the line
    // is then inside the box, not in the gap, and drawn there when it keeps its grey.
    const int cx = static_cast<int>(std::lround(x));
    if ((cx < x0 || cx > x1) && drawnUnderInk(x, y0, y1))
        return false;
    std::array<int, 256> histogram{};
    for (int y = y0; y < y1; ++y)
        for (int xi = x0; xi <= x1; ++xi)
            ++histogram[grey_[static_cast<size_t>(y) * width_ + xi]];
    const int ground = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    for (int xi = x0; xi <= x1; ++xi) {
        int on = 0;
        for (int y = y0; y < y1; ++y)
            on += std::abs(grey_[static_cast<size_t>(y) * width_ + xi] - ground) >= 15 ? 1 : 0;
        if (on >= 0.6 * (y1 - y0))
            return false;
    }
    return true;
}

}  // namespace VozudOzev

namespace VozudOzev {

bool MergedCells::drawnAcross(double x, const BBox& word) const
{
    if (grey_.empty() || !std::isfinite(x) || !std::isfinite(word.y) || !std::isfinite(word.h))
        return false;
    const int y0 = std::clamp(static_cast<int>(std::ceil(word.y)), 0, height_);
    const int y1 = std::clamp(static_cast<int>(std::floor(word.maxY())), 0, height_);
    return y1 - y0 >= 3 && drawnDown(x) >= 0.5 && drawnUnderInk(x, y0, y1);
}

std::pair<double, double> MergedCells::blankAround(double x, const BBox& word) const
{
    // Of a word's rows another column line's ink runs over, at least; of a box's width a
    // row rule it takes in runs along.
    constexpr double lineRows = 0.8;
    constexpr double ruleRow = 0.9;
    const int y0 = std::clamp(static_cast<int>(std::ceil(word.y)), 0, height_);
    const int y1 = std::clamp(static_cast<int>(std::floor(word.maxY())), 0, height_);
    const int cx = std::clamp(static_cast<int>(std::lround(x)), 0, width_ - 1);
    std::array<int, 256> histogram{};
    for (int y = y0; y < y1; ++y)
        for (int xi = std::max(0, cx - 6); xi <= std::min(width_ - 1, cx + 6); ++xi)
            ++histogram[grey_[static_cast<size_t>(y) * width_ + xi]];
    const int ground = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    const auto ink = [&](int xi, int y) { return std::abs(grey_[static_cast<size_t>(y) * width_ + xi] - ground) >= 40; };
    // A box reaching past its cell takes in the cell's row rules: their rows hold no text.
    const int bx0 = std::clamp(static_cast<int>(std::ceil(word.x)), 0, width_);
    const int bx1 = std::clamp(static_cast<int>(std::floor(word.maxX())), 0, width_);
    std::vector<int> rows;
    for (int y = y0; y < y1; ++y) {
        int on = 0;
        for (int xi = bx0; xi < bx1; ++xi)
            on += ink(xi, y) ? 1 : 0;
        if (!(bx1 > bx0 && on >= ruleRow * (bx1 - bx0)))
            rows.push_back(y);
    }
    const int n = static_cast<int>(rows.size());
    auto inked = [&](int xi) {
        int on = 0;
        for (int y : rows)
            on += ink(xi, y) ? 1 : 0;
        // The line itself runs the whole height. So does another column line beside it (a
        // double rule), but for the rows of a box reaching past its cell.
        const bool line = (std::abs(xi - cx) <= 2 && on == n) || (on >= lineRows * n && drawnDownAt(xi) >= 0.5);
        return on > 0 && !line;
    };
    int left = cx - 1;
    while (left > word.x && !inked(left))
        --left;
    int right = cx + 1;
    while (right < word.maxX() && !inked(right))
        ++right;
    const double inkEnd = left > word.x ? left + 1.0 : word.x;
    const double inkStart = right < word.maxX() ? static_cast<double>(right) : word.maxX();
    return {inkEnd, inkStart};
}

}  // namespace VozudOzev
