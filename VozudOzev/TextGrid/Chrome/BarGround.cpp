/*
 * Tells whether a table's header bar sits on a different ground grey than its body: the grey
 * pixels under the filled cells' text boxes are pooled per side, the commonest level of each is
 * taken, and the two levels are compared against params.sameGrey. The table overload only sorts
 * boxes into bar (first row or first column) and body.
 */
#include "VozudOzev/TextGrid/Chrome/BarGround.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace VozudOzev {

namespace {

void addGreys(const std::vector<std::uint8_t>& grey, int width, int height, const BBox& b, std::vector<std::uint8_t>& out)
{
    // Clamping keeps each range inside the image and never reversed, so a box partly or wholly
    // outside adds only its inside pixels, or none.
    const int x0 = std::clamp(static_cast<int>(b.x), 0, width);
    const int x1 = std::clamp(static_cast<int>(b.maxX()), x0, width);
    const int y0 = std::clamp(static_cast<int>(b.y), 0, height);
    const int y1 = std::clamp(static_cast<int>(b.maxY()), y0, height);
    for (int y = y0; y < y1; ++y)
        out.insert(out.end(), grey.begin() + static_cast<std::ptrdiff_t>(y) * width + x0,
                   grey.begin() + static_cast<std::ptrdiff_t>(y) * width + x1);
}

// The ground's grey: the commonest level; a program fills its sections with one grey, and
// tight word boxes hold as much ink as ground, so a middle would fall in the strokes.
int groundGrey(const std::vector<std::uint8_t>& greys)
{
    std::array<int, 256> count{};
    for (std::uint8_t g : greys)
        ++count[g];
    // Ties go to the lowest level, since max_element returns the first maximum.
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

}  // namespace

bool BarGround::apart(const std::vector<std::uint8_t>& grey, int width, int height, const Table& table, bool firstRow,
                      const Params& params)
{
    std::vector<BBox> bar, body;
    for (const Cell& c : table.cells)
        if (c.bbox && !c.text.empty())
            ((firstRow ? c.row : c.col) == 0 ? bar : body).push_back(*c.bbox);
    return apart(grey, width, height, bar, body, params);
}

bool BarGround::apart(const std::vector<std::uint8_t>& grey, int width, int height, const std::vector<BBox>& bar,
                      const std::vector<BBox>& body, const Params& params)
{
    std::vector<std::uint8_t> barGreys, bodyGreys;
    for (const BBox& b : bar)
        addGreys(grey, width, height, b, barGreys);
    for (const BBox& b : body)
        addGreys(grey, width, height, b, bodyGreys);
    // With no pixels on either side there is nothing to compare, and the bar counts as apart.
    if (barGreys.empty() || bodyGreys.empty())
        return true;
    return std::abs(groundGrey(barGreys) - groundGrey(bodyGreys)) > params.sameGrey;
}

}  // namespace VozudOzev
