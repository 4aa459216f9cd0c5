#include "VozudOzev/Platform/DecimalMarks.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VozudOzev::DecimalMarks {

namespace {

struct Blob {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom one past the ink
    int pixels = 0;
    int w() const { return right - left; }
    int h() const { return bottom - top; }
};

// The connected parts of the ink in [x0, x1) x [y0, y1): what stands out from the background
// by a quarter of the strongest contrast there or more, so that a glyph's faint, blended
// edges hold its strokes together and a mark stands apart only across the background.
std::vector<Blob> blobsOf(const std::vector<std::uint8_t>& grey, int width, int background, int x0, int y0, int x1,
                          int y1)
{
    int strongest = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            strongest = std::max(strongest, std::abs(grey[static_cast<size_t>(y) * width + x] - background));
    if (strongest < 60)
        return {};
    const int W = x1 - x0;
    const int H = y1 - y0;
    std::vector<int> label(static_cast<size_t>(W) * H, -1);
    auto ink = [&](int x, int y) {
        return std::abs(grey[static_cast<size_t>(y0 + y) * width + x0 + x] - background) >= strongest / 4;
    };
    std::vector<Blob> blobs;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (label[static_cast<size_t>(y) * W + x] >= 0 || !ink(x, y))
                continue;
            Blob b{x, y, x + 1, y + 1, 0};
            const int id = static_cast<int>(blobs.size());
            label[static_cast<size_t>(y) * W + x] = id;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                ++b.pixels;
                b.left = std::min(b.left, cx);
                b.right = std::max(b.right, cx + 1);
                b.top = std::min(b.top, cy);
                b.bottom = std::max(b.bottom, cy + 1);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= W || ny >= H || label[static_cast<size_t>(ny) * W + nx] >= 0 ||
                            !ink(nx, ny))
                            continue;
                        label[static_cast<size_t>(ny) * W + nx] = id;
                        stack.push_back({nx, ny});
                    }
            }
            blobs.push_back(b);
        }
    for (Blob& b : blobs) {
        b.left += x0;
        b.right += x0;
        b.top += y0;
        b.bottom += y0;
    }
    return blobs;
}

double median(std::vector<double> v)
{
    const auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

bool isDigit(const std::string& s)
{
    return s.size() == 1 && Unicode::isAsciiDigit(s[0]);
}

}  // namespace

void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background)
{
    if (width <= 0 || height <= 0 || grey.size() < static_cast<size_t>(width) * height || symbols.size() < 2 ||
        symbols.size() > 24)
        return;
    std::string spelled;
    for (const DongSign::Symbol& s : symbols) {
        if (!isDigit(s.text))
            return;
        spelled += s.text;
    }
    if (spelled != word.text)
        return;
    // The word's box with a pixel round it, and a third of its height below for a comma's tail.
    const int x0 = std::clamp(static_cast<int>(std::floor(word.box.x)) - 1, 0, width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(word.box.maxX())) + 1, 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(word.box.y)) - 1, 0, height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(word.box.maxY() + word.box.h / 3)), 0, height);
    if (x1 - x0 < 4 || y1 - y0 < 8 || static_cast<long>(x1 - x0) * (y1 - y0) > 400'000)
        return;
    const std::vector<Blob> blobs = blobsOf(grey, width, background, x0, y0, x1, y1);
    std::vector<double> heights, bottoms;
    for (const Blob& b : blobs)
        if (b.h() >= 0.5 * word.box.h) {
            heights.push_back(b.h());
            bottoms.push_back(b.bottom);
        }
    if (heights.size() < symbols.size())
        return;  // digits touching each other or broken up: no baseline to trust
    const double digitHeight = median(heights);
    const double baseline = median(bottoms);
    std::vector<std::pair<size_t, char>> marks;  // insert before this symbol
    for (const Blob& b : blobs) {
        // A mark is a small solid blot, not a sliver of a stroke.
        if (b.w() > 0.3 * digitHeight || b.h() > 0.45 * digitHeight || b.pixels < 2 || b.pixels * 2 < b.w() * b.h() ||
            b.w() * 3 < b.h() || b.h() * 3 < b.w() || b.top < baseline - 0.3 * digitHeight)
            continue;
        const bool dot = b.bottom <= baseline + 0.08 * digitHeight + 1 && b.h() <= 0.3 * digitHeight;
        const bool comma = b.bottom > baseline + 0.1 * digitHeight && b.bottom <= baseline + 0.4 * digitHeight;
        if (!dot && !comma)
            continue;
        const double middle = (b.left + b.right) / 2.0;
        for (size_t i = 1; i < symbols.size(); ++i)
            if (symbols[i - 1].box.midX() < middle && middle < symbols[i].box.midX())
                marks.push_back({i, dot ? '.' : ','});
    }
    // One point, or commas only: anything else is no number's marks.
    const long points = std::count_if(marks.begin(), marks.end(), [](const auto& m) { return m.second == '.'; });
    if (marks.empty() || (points > 0 && marks.size() > 1))
        return;
    std::sort(marks.begin(), marks.end());
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (next < marks.size() && marks[next].first == i)
            text += marks[next++].second;
        text += symbols[i].text;
    }
    word.text = std::move(text);
}

}  // namespace VozudOzev::DecimalMarks
