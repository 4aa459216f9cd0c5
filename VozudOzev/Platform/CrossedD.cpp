#include "VozudOzev/Platform/CrossedD.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VozudOzev::CrossedD {

bool drawnAt(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box)
{
    if (width <= 0 || height <= 0 || grey.size() < static_cast<size_t>(width) * height || !(box.w > 0 && box.h > 0))
        return false;
    const int x0 = std::clamp(static_cast<int>(std::floor(box.x)), 0, width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.maxX())), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(box.y)), 0, height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.maxY())), 0, height);
    int strongest = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            strongest = std::max(strongest, std::abs(grey[static_cast<size_t>(y) * width + x] - background));
    if (strongest < 60)
        return false;
    // The first inked column of each row, from the top of the ink to its foot.
    std::vector<int> left;
    for (int y = y0; y < y1; ++y) {
        int first = -1;
        for (int x = x0; x < x1 && first < 0; ++x)
            if (std::abs(grey[static_cast<size_t>(y) * width + x] - background) >= strongest / 2)
                first = x - x0;
        if (first >= 0 || !left.empty())
            left.push_back(first);
    }
    while (!left.empty() && left.back() < 0)
        left.pop_back();
    const int H = static_cast<int>(left.size());
    if (H < 10 || std::find(left.begin(), left.end(), -1) != left.end())
        return false;
    // The stem's edge where neither serifs nor the bar reach: the rows an eighth to a quarter
    // of the way in from either end.
    std::vector<int> stem;
    for (int y = H / 8; y < H / 4; ++y)
        stem.push_back(left[y]);
    for (int y = H - H / 4; y < H - H / 8; ++y)
        stem.push_back(left[y]);
    std::sort(stem.begin(), stem.end());
    const int edge = stem[stem.size() / 2];
    // The bar: a few rows about half-way up standing out left of the stem, a thin stroke
    // (blurred over a third of the height at the least sizes).
    const double reach = std::max(1.0, 0.05 * H);
    int barRows = 0;
    for (int y = H / 4; y < H - H / 4; ++y)
        barRows += left[y] <= edge - reach ? 1 : 0;
    int elsewhere = 0;
    for (int y = H / 8; y < H - H / 8; ++y)
        elsewhere += (y < H / 4 || y >= H - H / 4) && left[y] <= edge - reach ? 1 : 0;
    return barRows >= 1 && barRows <= std::max(2, H / 3) && elsewhere == 0;
}

void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background)
{
    std::string spelled;
    for (const DongSign::Symbol& s : symbols)
        spelled += s.text;
    if (spelled != word.text || word.text.find('D') == std::string::npos)
        return;
    std::string text;
    for (size_t i = 0; i < symbols.size(); ++i) {
        // Only a box of its own tells the glyph: one spread over its neighbours holds theirs.
        const bool own = (i == 0 || symbols[i].box.x >= symbols[i - 1].box.maxX() - 1) &&
                         (i + 1 == symbols.size() || symbols[i].box.maxX() <= symbols[i + 1].box.x + 1);
        text += symbols[i].text == "D" && own && drawnAt(grey, width, height, background, symbols[i].box)
                    ? "\u0110"
                    : symbols[i].text;
    }
    word.text = std::move(text);
}

}  // namespace VozudOzev::CrossedD
