#include "VozudOzev/TextGrid/Words/CodeRuns.hpp"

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

constexpr int h = 12;
constexpr int pitch = 10;

// A word of glyphs drawn as their strokes (two sides and a bar at the top), one at each x:
// 6 px wide, or 2 px for the narrow characters; its box the ink's extent.
OCRWord drawn(Image& image, const std::string& text, const std::vector<double>& middles, int top)
{
    for (size_t k = 0; k < text.size(); ++k) {
        const int w = std::string_view("il()'").find(text[k]) != std::string_view::npos ? 2 : 6;
        const int x = static_cast<int>(middles[k] - w / 2.0);
        fill(image, x, top, 1, h, 20);
        fill(image, x + w - 1, top, 1, h, 20);
        fill(image, x, top, w, 1, 20);
    }
    const int w0 = std::string_view("il()'").find(text.front()) != std::string_view::npos ? 2 : 6;
    const int w1 = std::string_view("il()'").find(text.back()) != std::string_view::npos ? 2 : 6;
    const double from = middles.front() - w0 / 2.0;
    return word(text, from, top, middles.back() + w1 / 2.0 - from, h);
}

// The middles of `n` cells from cell `first` (cell 0's middle at x = 25).
std::vector<double> inCells(double first, int n)
{
    std::vector<double> out;
    for (int k = 0; k < n; ++k)
        out.push_back(25 + (first + k) * pitch);
    return out;
}

}  // namespace

// A line of code set in cells holds its grid: a word in the cell next to its neighbour's is
// one word with it, however wide the blank beside a narrow glyph; an empty cell is a space,
// and a word off the cells (a proportional space before it) stays apart.
TEST(CodeRuns, WordsOfARunOfCodeInNeighbouringCellsAreOne)
{
    const struct {
        const char* what;
        std::vector<double> left;
        std::vector<double> right;
        std::vector<std::string> want;
    } cases[] = {
        {"neighbouring cells", inCells(0, 1), inCells(1, 11), {"a(mile,item)"}},
        {"an empty cell", inCells(0, 1), inCells(2, 11), {"a", "(mile,item)"}},
        {"a word space off the cells", inCells(-0.3, 1), inCells(1, 11), {"a", "(mile,item)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(300, 80);
        // Another line of the code gives the page's pitch.
        const OCRLine other = line({drawn(image, "(mile,item)", inCells(0, 11), 10)});
        const OCRLine code = line({drawn(image, "a", c.left, 40), drawn(image, "(mile,item)", c.right, 40)});
        std::vector<BBox> joined;
        const std::vector<OCRLine> out = CodeRuns::joined({other, code}, image, h, joined, {});
        std::vector<std::string> got;
        for (const OCRWord& w : out[1].words)
            got.push_back(w.text);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(joined.size(), c.want.size() == 1 ? 1u : 0u);
        EXPECT_EQ(out[1].words.front().cells, c.want.size() == 1);
    }
}

// A word too short to hold a grid of its own stands on the page's pitch when its glyphs
// step by it: the quotes in the cells beside it are one word with it.
TEST(CodeRuns, AShortWordOnThePagesPitchTakesTheQuotesBesideIt)
{
    const struct {
        const char* what;
        std::vector<double> middles;
        std::vector<std::string> want;
    } cases[] = {
        {"on the pitch", inCells(1, 3), {"'tri'"}},
        {"proportional steps", {38, 44, 49}, {"'", "tri", "'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(300, 80);
        const OCRLine other = line({drawn(image, "(mile,item)", inCells(0, 11), 10)});
        const OCRLine quoted = line({drawn(image, "'", inCells(0, 1), 40), drawn(image, "tri", c.middles, 40),
                                     drawn(image, "'", inCells(4, 1), 40)});
        std::vector<BBox> joined;
        const std::vector<OCRLine> out = CodeRuns::joined({other, other, quoted}, image, h, joined, {});
        std::vector<std::string> got;
        for (const OCRWord& w : out[2].words)
            got.push_back(w.text);
        EXPECT_EQ(got, c.want);
    }
}

// A word whose glyphs stand in cells with an empty one between two of them is parted
// there; glyphs a little more than a cell apart (proportional type) part nothing.
TEST(CodeRuns, AnEmptyCellInsideAWordIsASpace)
{
    const struct {
        const char* what;
        std::vector<double> middles;
        std::vector<std::string> want;
    } cases[] = {
        {"an empty cell", {25, 45, 55, 75}, {"a", "OR", "b"}},
        {"neighbouring cells", inCells(0, 4), {"aORb"}},
        {"proportional steps", {25, 38, 51, 64}, {"aORb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(300, 80);
        const OCRLine other = line({drawn(image, "(mile,item)", inCells(0, 11), 10)});
        const OCRLine spaced = line({drawn(image, "aORb", c.middles, 40)});
        std::vector<BBox> changed;
        const std::vector<OCRLine> out = CodeRuns::joined({other, other, spaced}, image, h, changed, {});
        std::vector<std::string> got;
        for (const OCRWord& w : out[2].words)
            got.push_back(w.text);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(changed.size(), c.want.size() > 1 ? 1u : 0u);
    }
}

// Proportional type steps by the widths of its glyphs: words that step evenly only for want
// of wide glyphs side by side ("into") hold no grid, and nothing is joined to them.
TEST(CodeRuns, ProportionalWordsHoldNoGrid)
{
    Image image = plain(300, 80);
    const std::vector<double> into = {20, 28, 36, 44};
    const OCRLine a = line({drawn(image, "into", into, 10), drawn(image, "(i", {52, 60}, 10)});
    const OCRLine b = line({drawn(image, "into", into, 40), drawn(image, "(i", {52, 60}, 40)});
    std::vector<BBox> joined;
    const std::vector<OCRLine> out = CodeRuns::joined({a, b}, image, h, joined, {});
    EXPECT_TRUE(joined.empty());
    EXPECT_EQ(out[0].words.size(), 2u);
}
