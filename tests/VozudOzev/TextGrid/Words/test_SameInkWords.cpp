#include "VozudOzev/TextGrid/Words/SameInkWords.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

namespace {

// "n.a." as blocks: two letters and two stops, at (x, y).
void drawWord(Image& image, int x, int y)
{
    fill(image, x, y + 3, 5, 7);
    fill(image, x + 7, y + 8, 2, 2);
    fill(image, x + 10, y + 3, 5, 7);
    fill(image, x + 17, y + 8, 2, 2);
}

}  // namespace

// The same picture in two rows read "n.a." and "na."; a third word elsewhere differs in ink.
TEST(SameInkWords, OneTextForOnePictureWhenAReadingAloneDecides)
{
    const struct {
        const char* what;
        std::optional<std::string> alone;
        std::vector<std::string> expected;
        std::vector<bool> flagged;
    } cases[] = {
        {"the reading alone is one of the page's", "n.a.", {"n.a.", "n.a.", "na."}, {false, true, false}},
        {"the reading alone is neither: both kept, flagged", "n.d.", {"n.a.", "na.", "na."}, {true, true, false}},
        {"nothing read alone: both kept, flagged", std::nullopt, {"n.a.", "na.", "na."}, {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(120, 60);
        drawWord(image, 10, 5);
        drawWord(image, 10, 25);
        drawWord(image, 60, 5);
        fill(image, 64, 5, 2, 5);  // a stroke the others lack
        const std::vector<std::string> read{"n.a.", "na.", "na."};
        std::vector<OCRLine> lines{line({word(read[0], 9, 7, 21, 9)}), line({word(read[1], 9, 27, 21, 9)}),
                                   line({word(read[2], 59, 7, 21, 9)})};
        int asked = 0;
        SameInkWords::agree(
            lines, image,
            [&](const BBox&) {
                ++asked;
                return c.alone;
            },
            SameInkWords::Tuning{});
        EXPECT_EQ(asked, 1);
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i].words[0].text, c.expected[i]);
            EXPECT_EQ(lines[i].words[0].confidence <= 0.5, c.flagged[i]);
            EXPECT_EQ(lines[i].words[0].rewritten, lines[i].words[0].text != read[i]);
        }
    }
}

TEST(SameInkWords, PicturesApartByAPixelAreOneButALetterMoreIsNot)
{
    Image image = plain(120, 40);
    drawWord(image, 10, 5);
    drawWord(image, 61, 6);  // the same, a pixel off in its box
    drawWord(image, 10, 22);
    fill(image, 12, 22, 2, 3);  // an accent over the first letter
    const SameInkWords::Tuning p;
    EXPECT_TRUE(SameInkWords::sameInk(image, {9, 4, 21, 12}, {59, 4, 21, 12}, p));
    EXPECT_FALSE(SameInkWords::sameInk(image, {9, 4, 21, 12}, {9, 21, 21, 12}, p));
}

TEST(SameInkWords, ReadingsApartOnlyInAMarkStayAsRead)
{
    // A comma and a semicolon differ by a speck the pictures' likeness cannot be sure of.
    Image image = plain(120, 60);
    drawWord(image, 10, 5);
    drawWord(image, 10, 25);
    std::vector<OCRLine> lines{line({word("n.a,", 9, 7, 21, 9)}), line({word("n.a;", 9, 27, 21, 9)})};
    const std::vector<OCRLine> before = lines;
    bool asked = false;
    EXPECT_EQ(SameInkWords::agree(
                  lines, image,
                  [&](const BBox&) {
                      asked = true;
                      return std::optional<std::string>("n.a,");
                  },
                  SameInkWords::Tuning{}),
              0);
    EXPECT_FALSE(asked);
    EXPECT_EQ(lines, before);
}
