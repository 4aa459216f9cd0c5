/*
 * Tests PlusMinusSigns on a rendered fixture and on a glyph drawn by hand. drawn() judges whether
 * the ink in a given box is a plus-minus. read() rewrites a "+" word to "±" only when it stands
 * alone between two number words and its ink passes drawn(). It then marks the word rewritten,
 * records its box in changed, and the line's text follows the new word.
 */
#include "VozudOzev/TextGrid/Words/PlusMinusSigns.hpp"

#include "VozudOzev/OCR/ImageLoader.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;

namespace {

// tools/fixtures/make_plus_minus.py: "94.0 S 1.3" in small serif, then larger sans.
Image fixture()
{
    // The path is the compile-time source directory joined to the fixture's name, so the test
    // finds the image from any working directory.
    return ImageLoader::load(VANTREL_SOURCE_DIR "/tests/fixtures/numbers/plus-minus.png");
}

}  // namespace

TEST(PlusMinusSigns, TellsThePlusMinusFromWhatItIsReadAs)
{
    const Image image = fixture();
    // Each box is a glyph's place in the fixture. The second case cuts the box from 6 to 4 px
    // tall, so drawn() must still accept the sign when its lower bar falls outside the box.
    const struct {
        const char* what;
        BBox sign;
        bool want;
    } cases[] = {
        {"small serif plus-minus", {35, 10, 8, 6}, true},
        {"small serif plus-minus, boxed without its lower bar", {35, 10, 8, 4}, true},
        {"small serif plus", {35, 33, 8, 7}, false},
        {"small serif four", {35, 57, 6, 7}, false},
        {"small serif two", {35, 81, 6, 7}, false},
        {"small serif number sign", {35, 105, 8, 7}, false},
        {"sans plus-minus", {50, 131, 13, 10}, true},
        {"sans plus", {50, 156, 13, 9}, false},
        {"sans four", {50, 177, 10, 12}, false},
        {"sans two", {50, 201, 10, 12}, false},
        {"sans number sign", {50, 226, 13, 11}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlusMinusSigns::drawn(image, c.sign, {}), c.want);
    }
}

TEST(PlusMinusSigns, OnlyASignAloneBetweenTwoNumbersIsReadAgain)
{
    const Image image = fixture();
    std::vector<OCRLine> lines{
        line({word("94.0", 10, 10, 22, 7), word("+", 35, 10, 8, 6), word("1.3", 47, 10, 14, 7)}),  // the plus-minus
        line({word("94.0", 10, 33, 22, 7), word("+", 35, 33, 8, 7), word("1.3", 47, 33, 14, 7)}),  // a plus
        line({word("Mean", 10, 10, 22, 7), word("+", 35, 10, 8, 6), word("1.3", 47, 10, 14, 7)}),  // no value before
        line({word("94.0", 10, 10, 22, 7), word("+", 35, 10, 8, 6)}),                                 // none after
    };
    std::vector<BBox> changed;
    EXPECT_EQ(PlusMinusSigns::read(lines, image, changed, {}), 1);
    EXPECT_EQ(lines[0].text, "94.0 \u00B1 1.3");
    EXPECT_TRUE(lines[0].words[1].rewritten);
    EXPECT_EQ(lines[1].text, "94.0 + 1.3");
    EXPECT_EQ(lines[2].words[1].text, "+");
    EXPECT_EQ(lines[3].words[1].text, "+");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (BBox{35, 10, 8, 6}));
}

TEST(PlusMinusSigns, ASignOverTheTablesClosingRuleIsToldByItsCrispStrokes)
{
    // A 96 dpi plus-minus as drawn in a table's last row, its closing rule a few rows under.
    const std::vector<std::vector<std::uint8_t>> drawn{
        {255, 255, 231, 145, 255, 255}, {255, 255, 231, 145, 255, 255}, {215, 130, 118, 76, 130, 172},
        {255, 255, 231, 145, 255, 255}, {255, 255, 231, 145, 255, 255}, {215, 130, 130, 130, 130, 172},
    };
    Image image = TestSupport::Canvas::plain(60, 30);
    for (size_t y = 0; y < drawn.size(); ++y)
        for (size_t x = 0; x < drawn[y].size(); ++x)
            TestSupport::Canvas::fill(image, 27 + static_cast<int>(x), 11 + static_cast<int>(y), 1, 1, drawn[y][x]);
    TestSupport::Canvas::fill(image, 5, 10, 18, 7);   // the value's ink
    TestSupport::Canvas::fill(image, 38, 10, 14, 7);  // the error's
    // The rule runs the full width at y 20, only four rows under the glyph's last row at y 16, so
    // dark ink lies close beneath the sign.
    TestSupport::Canvas::fill(image, 0, 20, 60, 1);   // the rule
    std::vector<OCRLine> lines{
        line({word("22.479", 5, 10, 18, 7), word("+", 27.9, 11.1, 4.9, 6), word("2.849", 38, 10, 14, 7)})};
    std::vector<BBox> changed;
    EXPECT_EQ(PlusMinusSigns::read(lines, image, changed, {}), 1);
    EXPECT_EQ(lines[0].text, "22.479 \u00B1 2.849");
}
