#include "VozudOzev/TextGrid/Words/InnerDashes.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

// Two digits, a bar `bar` px wide at their middle, two more digits: each digit an upright
// block 5 px wide and 10 tall, as the ink of "97" and "20" stands. `joined`: a faint
// stroke, as a small font's edges draw, runs from the bar down to the digit before it.
TEST(InnerDashes, TheBarsWidthAgainstTheDigitsTellsTheDash)
{
    const struct {
        const char* read;
        int bar;
        const char* expected;
        bool joined = false;
    } cases[] = {
        {"97-20", 5, "97\u201320"},       // a digit wide: an en dash
        {"97\u201320", 4, "97-20"},       // narrower: a hyphen
        {"97-20", 11, "97\u201420"},      // twice as wide: an em dash
        {"97\u201320", 5, "97\u201320"},  // read right: left alone
        {"97=20", 5, "97=20"},            // no dash read: left alone
        {"A-F", 5, "A-F"},                // letters beside it: no digits to measure by
        {"97-20", 5, "97\u201320", true}, // one blob with the digit: its dark ink alone tells
        {"97\u201320", 4, "97-20", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        Image image = plain(120, 40);
        int x = 10;
        for (int i = 0; i < 2; ++i, x += 7)
            fill(image, x, 10, 5, 10);
        fill(image, x, 15, c.bar, 2);
        if (c.joined) {
            fill(image, x - 2, 18, 1, 1, 200);
            fill(image, x - 1, 17, 1, 1, 200);
        }
        x += c.bar + 2;
        for (int i = 0; i < 2; ++i, x += 7)
            fill(image, x, 10, 5, 10);
        std::vector<OCRLine> lines{line({word(c.read, 8, 8, x - 8, 14)})};
        const int changed = InnerDashes::read(lines, image, 12, InnerDashes::Tuning{});
        EXPECT_EQ(lines[0].words[0].text, c.expected);
        EXPECT_EQ(changed, std::string(c.expected) != c.read ? 1 : 0);
        EXPECT_EQ(lines[0].words[0].rewritten, changed == 1);
    }
}
