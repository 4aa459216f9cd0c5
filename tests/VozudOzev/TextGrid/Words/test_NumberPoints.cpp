#include "VozudOzev/TextGrid/Words/NumberPoints.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

// Digits as upright blocks 6 px wide and 14 tall on a baseline at y 30, 9 px apart; a speck
// `w` x `h` px after digit `after` (-1: before the first), its foot `drop` px under the
// baseline.
TEST(NumberPoints, ASpeckOnTheDigitsBaselineIsTheirPoint)
{
    const struct {
        const char* name;
        const char* read;
        int digits;
        int after;
        int w, h, drop;
        const char* expected;
    } cases[] = {
        {"between digits", "633", 3, 1, 3, 3, 0, "63.3"},
        {"before the first digit", "9%", 1, -1, 3, 3, 0, ".9%"},
        {"a comma reaches below the baseline", "633", 3, 1, 3, 5, 3, "633"},
        {"after the last digit: a full stop, not a point", "633", 3, 2, 3, 3, 0, "633"},
        {"a faint speck", "633", 3, 1, 1, 1, 0, "633"},
        {"a mark read already", "6.33", 3, 1, 3, 3, 0, "6.33"},
        {"raised: no point", "633", 3, 1, 3, 3, -7, "633"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = plain(120, 50);
        int x = 20;
        if (c.after == -1) {
            fill(image, x - 6, 30 - c.h + c.drop, c.w, c.h);
        }
        for (int i = 0; i < c.digits; ++i) {
            fill(image, x, 16, 6, 14);
            x += 9;
            if (i == c.after) {
                fill(image, x - 2, 30 - c.h + c.drop, c.w, c.h);
                x += 4;
            }
        }
        std::vector<OCRLine> lines{line({word(c.read, 12, 15, x - 10, 17)})};
        std::vector<BBox> changed;
        const int n = NumberPoints::read(lines, image, 14, changed, NumberPoints::Tuning{});
        EXPECT_EQ(lines[0].words[0].text, c.expected);
        EXPECT_EQ(n, std::string(c.read) != c.expected ? 1 : 0);
        EXPECT_EQ(changed.size(), static_cast<size_t>(n));
    }
}
