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
