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
        {"footnote asterisks after the digits", "63**", 2, 0, 3, 3, 0, "6.3**"},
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

// Small print: digits as blocks 4 px wide and 7 tall on a baseline at y 20, a speck `w` x `h`
// px after the first digit with `left` and `right` px of page between it and the digits; a
// digit right against the speck ends two rows above it (a stroke's end cut off its digit).
TEST(NumberPoints, APixelPointInSmallPrintStandsClearOfTheDigits)
{
    const struct {
        const char* name;
        int w, h, left, right;
        const char* expected;
    } cases[] = {
        {"one pixel", 1, 1, 1, 1, "6.3"},
        {"two pixels on the grid", 2, 1, 1, 2, "6.3"},
        {"against the digit before: a stroke's end", 1, 1, 0, 2, "63"},
        {"against the digit after", 1, 1, 2, 0, "63"},
        {"a bar, no point", 3, 1, 1, 1, "63"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = plain(60, 30);
        fill(image, 10, 13, 4, c.left == 0 ? 5 : 7);
        fill(image, 14 + c.left, 20 - c.h, c.w, c.h);
        const int next = 14 + c.left + c.w + c.right;
        fill(image, next, 13, 4, c.right == 0 ? 5 : 7);
        std::vector<OCRLine> lines{line({word("63", 9, 12, next - 5, 9)})};
        std::vector<BBox> changed;
        const int n = NumberPoints::read(lines, image, 7, changed, NumberPoints::Tuning{});
        EXPECT_EQ(lines[0].words[0].text, c.expected);
        EXPECT_EQ(n, std::string("63") != c.expected ? 1 : 0);
    }
}

// Small print: digits run together in one block `runWidth` px wide and 7 tall (baseline at
// y 20), a pixel point 1 px after it and a digit 1 px after that; read "721".
TEST(NumberPoints, DigitsRunTogetherCountByTheirWidth)
{
    const struct {
        const char* name;
        int runWidth;
        const char* expected;
    } cases[] = {
        {"two digits wide: the point after them", 8, "72.1"},
        {"three digits wide: more digits than read", 12, "721"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = plain(60, 30);
        fill(image, 10, 13, c.runWidth, 7);
        fill(image, 11 + c.runWidth, 19, 1, 1);
        fill(image, 13 + c.runWidth, 13, 4, 7);
        std::vector<OCRLine> lines{line({word("721", 9, 12, c.runWidth + 9, 9)})};
        std::vector<BBox> changed;
        NumberPoints::read(lines, image, 7, changed, NumberPoints::Tuning{});
        EXPECT_EQ(lines[0].words[0].text, c.expected);
    }
}

// Digits as blocks 6 px wide and 14 tall on a baseline at y 30, each followed by the specks
// `specks[i]` counts (3 x 3 px, 2 px apart); the word read `read`.
TEST(NumberPoints, ASecondSpeckIsAPointTheReadingMerged)
{
    const struct {
        const char* name;
        const char* read;
        std::vector<int> specks;
        const char* expected;
    } cases[] = {
        {"a range", "4.7", {2, 0}, "4..7"},
        {"a version", "1.23", {1, 1, 0}, "1.2.3"},
        {"both points read", "4..7", {2, 0}, "4..7"},
        {"the point read is not one the ink shows", "1.23", {0, 2, 0}, "1.23"},
        {"two points missed", "47", {2, 0}, "47"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = plain(140, 50);
        int x = 20;
        for (int n : c.specks) {
            fill(image, x, 16, 6, 14);
            x += 8;
            for (int i = 0; i < n; ++i, x += 5)
                fill(image, x, 27, 3, 3);
            x += 1;
        }
        std::vector<OCRLine> lines{line({word(c.read, 12, 15, x - 10, 17)})};
        std::vector<BBox> changed;
        NumberPoints::read(lines, image, 14, changed, NumberPoints::Tuning{});
        EXPECT_EQ(lines[0].words[0].text, c.expected);
        EXPECT_EQ(changed.size(), std::string(c.read) != c.expected ? 1u : 0u);
    }
}
