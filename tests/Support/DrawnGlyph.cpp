/*
 * Paints rows of '#' as grey value 20 on a 255 page, with a 3-pixel margin all round. Width comes
 * from the first row and `rows` must not be empty. Example: two rows of three with slack 1 give
 * width 9, height 8 and box {2, 2, 5, 4}.
 */
#include "Support/DrawnGlyph.hpp"

namespace TestSupport {

DrawnGlyph drawGlyph(const std::vector<std::string>& rows, double slack)
{
    constexpr int margin = 3;
    DrawnGlyph d;
    d.width = static_cast<int>(rows.front().size()) + 2 * margin;
    d.height = static_cast<int>(rows.size()) + 2 * margin;
    d.grey.assign(static_cast<size_t>(d.width) * d.height, 255);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                d.grey[(y + margin) * d.width + x + margin] = 20;
    d.box = VozudOzev::BBox{margin - slack, margin - slack, static_cast<double>(rows.front().size()) + 2 * slack,
                            static_cast<double>(rows.size()) + 2 * slack};
    return d;
}

}  // namespace TestSupport
