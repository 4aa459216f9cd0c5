#include "VozudOzev/TextGrid/Words/UnreadBands.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;

TEST(UnreadBands, TextRowsNoWordCoversOnly)
{
    // Grey "letters" (short strokes) in two rows, a dark rule across the page between them.
    Image image = TestSupport::Canvas::plain(400, 120);
    for (int x = 20; x < 300; x += 7) {
        TestSupport::Canvas::fill(image, x, 10, 2, 10, 150);
        TestSupport::Canvas::fill(image, x, 60, 2, 10, 40);
    }
    TestSupport::Canvas::fill(image, 0, 40, 400, 2, 0);
    // The reading found the lower row only.
    const std::vector<OCRLine> lines{line({word("Anna", 20, 60, 40, 10), word("Paul", 100, 60, 40, 10)}),
                                     line({word("Ines", 20, 58, 40, 12), word("Hugo", 100, 59, 40, 11)})};
    const std::vector<std::pair<int, int>> bands = UnreadBands().find(image, lines);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0], std::make_pair(10, 20));
    // Light text on a dark bar is the dark bars' reading, not this one.
    Image bar = image;
    TestSupport::Canvas::fill(bar, 0, 6, 400, 18, 40);
    for (int x = 20; x < 300; x += 7)
        TestSupport::Canvas::fill(bar, x, 10, 2, 10, 250);
    EXPECT_TRUE(UnreadBands().find(bar, lines).empty());
    // Nothing read at all: no measure of the text, no band.
    EXPECT_TRUE(UnreadBands().find(image, {}).empty());
}

// Two rows of a ruled grid filled with two tints beside a white column, every line of text
// read: against a row's commonest grey (the wider tint) the white column and each column
// rule make as many changes as a line of letters, yet they run down the page and are none.
TEST(UnreadBands, ShadedCellsAndColumnRulesAreNoText)
{
    Image image = TestSupport::Canvas::plain(400, 60);
    TestSupport::Canvas::fill(image, 100, 0, 200, 60, 213);
    TestSupport::Canvas::fill(image, 300, 0, 100, 60, 196);
    for (int x = 100; x < 400; x += 30)
        TestSupport::Canvas::fill(image, x, 0, 1, 60, 168);
    TestSupport::Canvas::fill(image, 0, 30, 400, 1, 168);
    std::vector<OCRLine> lines;
    for (int y = 5; y < 60; y += 30) {
        std::vector<OCRWord> words{word("1024", 10, y, 40, 11)};
        for (int x = 105; x < 400; x += 30) {
            TestSupport::Canvas::fill(image, x, y + 1, 2, 9, 0);
            words.push_back(word("0.5", x, y, 20, 11));
        }
        lines.push_back(line(words));
    }
    EXPECT_TRUE(UnreadBands().find(image, lines).empty());
}
