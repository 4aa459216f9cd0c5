#include "VozudOzev/TextGrid/Words/UnreadInk.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

namespace {

constexpr double textHeight = 10;

// A ruled row of two cells: one line centred in the left cell, two lines of "letters"
// (strokes 10 px tall) in the right one, the upper line a few pixels under the row's rule.
Image twoLineCell()
{
    Image image = TestSupport::Canvas::plain(300, 80);
    fill(image, 0, 10, 300, 1);
    fill(image, 0, 60, 300, 1);
    fill(image, 100, 10, 1, 51);
    for (int x = 10; x < 90; x += 7)
        fill(image, x, 21, 2, 10);
    for (int x = 110; x < 250; x += 7) {
        fill(image, x, 14, 2, 10);
        fill(image, x, 28, 2, 10);
    }
    return image;
}

// Painted out, ink takes the page's grey (the middle of its band of greys).
bool light(const Image& image, int x, int y)
{
    return image.pixel(x, y)[0] > 200;
}

}  // namespace

// Read as one line with the left cell's, the right cell's two lines come back in words as
// tall as both: those words are cut out, the row's rule painted out, to be read again.
TEST(UnreadInk, WordsAsTallAsTwoLinesAreCutOutWithoutTheRules)
{
    const Image image = twoLineCell();
    const std::vector<OCRLine> lines{
        line({word("abc", 10, 21, 80, 10), word("When", 108, 12, 60, 28), word("address", 172, 12, 80, 28)})};
    const std::vector<UnreadInk::Patch> patches = UnreadInk::find(image, lines, textHeight, UnreadInk::Tuning{});
    ASSERT_EQ(patches.size(), 1u);
    const UnreadInk::Patch& p = patches[0];
    EXPECT_EQ(p.words, (std::vector<std::pair<size_t, size_t>>{{0, 1}, {0, 2}}));
    ASSERT_LT(p.y0, 10);
    EXPECT_TRUE(light(p.image, 60, 10 - p.y0));             // the rule
    EXPECT_FALSE(light(p.image, 110 - p.x0, 14 - p.y0));    // the upper line
    EXPECT_FALSE(light(p.image, 110 - p.x0, 28 - p.y0));    // the lower line
}

// Words as tall as the row that hold one line of ink are no two lines.
TEST(UnreadInk, TallWordsOverOneLineStay)
{
    Image image = TestSupport::Canvas::plain(300, 80);
    fill(image, 0, 10, 300, 1);
    for (int x = 110; x < 250; x += 7)
        fill(image, x, 20, 2, 10);
    const std::vector<OCRLine> lines{line({word("When", 108, 12, 60, 28), word("address", 172, 12, 80, 28)})};
    EXPECT_TRUE(UnreadInk::find(image, lines, textHeight, UnreadInk::Tuning{}).empty());
}

// The upper line not read at all: the ink no word covers is cut out as a line of its own;
// a lone mark no word covers is too little to read.
TEST(UnreadInk, LinesNoWordCoversAreCutOut)
{
    Image image = twoLineCell();
    fill(image, 40, 45, 6, 2);
    const std::vector<OCRLine> lines{line({word("abc", 10, 21, 80, 10)}),
                                     line({word("When", 108, 27, 60, 12), word("address", 172, 27, 80, 12)})};
    const std::vector<UnreadInk::Patch> patches = UnreadInk::find(image, lines, textHeight, UnreadInk::Tuning{});
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_TRUE(patches[0].words.empty());
    EXPECT_EQ(patches[0].box.y, 14);
    EXPECT_EQ(patches[0].box.h, 10);
    EXPECT_EQ(patches[0].box.x, 110);
    // The lower line, read already, is painted out of the cut-out.
    const UnreadInk::Patch& p = patches[0];
    if (28 - p.y0 < p.image.height)
        EXPECT_TRUE(light(p.image, 110 - p.x0, 28 - p.y0));
}
