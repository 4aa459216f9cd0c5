#include "VozudOzev/TextGrid/Words/CodeCells.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

constexpr int top = 20;
constexpr int h = 12;

// A glyph as its strokes: `w` columns wide from x, the two sides full height and a bar at
// the top (as letters leave the page showing between their strokes).
void glyph(Image& image, int x, int w)
{
    fill(image, x, top, 1, h, 20);
    fill(image, x + w - 1, top, 1, h, 20);
    fill(image, x, top, w, 1, 20);
}

// The word over glyphs at these x positions and widths, its box the ink's extent.
OCRWord drawn(Image& image, const std::string& text, const std::vector<std::pair<int, int>>& glyphs)
{
    for (const auto& [x, w] : glyphs)
        glyph(image, x, w);
    const int from = glyphs.front().first;
    const int to = glyphs.back().first + glyphs.back().second;
    return word(text, from, top, to - from, h);
}

// `n` glyphs in cells of `pitch` from cell `first` (cells start at x = 10), centred: 6 px
// wide (a monospace font's letters, its narrow ones with serifs), or `w`.
std::vector<std::pair<int, int>> inCells(int first, int n, int pitch = 10, int w = 6)
{
    std::vector<std::pair<int, int>> out;
    for (int k = first; k < first + n; ++k)
        out.push_back({10 + k * pitch + (pitch - w) / 2, w});
    return out;
}

}  // namespace

// Glyphs in cells of 10 px ("fill," and "item"): the empty cells between two words count
// the blanks; glyphs that step unevenly (proportional type), stand off their cells' middles,
// or narrow letters drawn as bare stems fit no grid.
TEST(CodeCells, CountsTheEmptyCellsBetweenWordsSetInCells)
{
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> left;
        std::vector<std::pair<int, int>> right;
        double pitch;  // the page's, as measured
        std::optional<int> want;
    } cases[] = {
        {"neighbouring cells", inCells(0, 5), inCells(5, 4), 10, 0},
        {"one empty cell", inCells(0, 5), inCells(6, 4), 10, 1},
        {"the page's pitch a little off", inCells(0, 5), inCells(5, 4), 10.3, 0},
        {"proportional glyphs", {{12, 6}, {20, 2}, {24, 2}, {28, 6}, {36, 2}}, {{43, 2}, {47, 4}, {53, 6}, {61, 8}},
         10, std::nullopt},
        {"a comma at its cell's edge (a proportional comma and space)", {{12, 6}, {22, 6}, {32, 6}, {42, 6}, {50, 2}},
         inCells(5, 4), 10, std::nullopt},
        {"bare stems for the narrow letters", inCells(0, 5, 10, 2), inCells(5, 4, 10, 2), 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(200, 60);
        const OCRWord left = drawn(image, "fill,", c.left);
        const OCRWord right = drawn(image, "item", c.right);
        EXPECT_EQ(CodeCells::blanksBetween(image, left, right, c.pitch, {}), c.want);
    }
}

// A word holding fewer glyphs than the reading gave it characters fits no grid.
TEST(CodeCells, AWordMustFillOneCellPerCharacter)
{
    Image image = plain(200, 60);
    const OCRWord left = drawn(image, "fill,x", inCells(0, 5));
    const OCRWord right = drawn(image, "item", inCells(5, 4));
    EXPECT_EQ(CodeCells::blanksBetween(image, left, right, 10, {}), std::nullopt);
}
