#include "VozudOzev/Platform/CrossedD.hpp"

#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VozudOzev::CrossedD {

bool drawnAt(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box)
{
    if (!(box.w > 0 && box.h > 0))
        return false;
    const InkMask mask = InkMask::of(grey, width, height, box, background, 0.5);
    if (mask.empty() || mask.contrast < 60)
        return false;
    // The first inked column of each row, from the top of the ink to its foot.
    std::vector<int> left;
    for (int y = 0; y < mask.height; ++y) {
        int first = -1;
        for (int x = 0; x < mask.width && first < 0; ++x)
            if (mask.at(x, y))
                first = x;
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
    for (size_t i = 0; i < symbols.size(); ++i)
        text += symbols[i].text == "D" && DongSign::boxOfItsOwn(symbols, i) &&
                        drawnAt(grey, width, height, background, symbols[i].box)
                    ? "\u0110"
                    : symbols[i].text;
    word.text = std::move(text);
}

}  // namespace VozudOzev::CrossedD
