#include "VozudOzev/TextGrid/Separators/BorderText.hpp"

#include "VozudOzev/OCR/ImageLoader.hpp"

#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;

namespace {

// A tightly padded double-ruled table (tools/fixtures/make_tight_rules.py): cell boxes span
// x 4..70 and 73..250, row r spans y 4 + 30 r .. 30 + 30 r, and each cell's text starts 5 px
// right of its left rule.
Image tightTable()
{
    return ImageLoader::load(VANTREL_SOURCE_DIR "/tests/fixtures/rules/tight-double-rules.png");
}

// A word as the reading boxes it against a rule: from the rule at x to the text's end, over
// the cell's height.
OCRWord inCell(const std::string& text, double x, double right, int row)
{
    return word(text, x, 5 + 30 * row, right - x, 24);
}

std::vector<std::string> texts(const OCRLine& l)
{
    std::vector<std::string> out;
    for (const OCRWord& w : l.words)
        out.push_back(w.text);
    return out;
}

}  // namespace

// Where bars were read down a column, a bar lookalike at a word's end is the rule unless
// the ink shows a glyph of its own beside it: a "1" set 5 px from its cell's rule stays, a
// rule read as "I" before "NSS" goes.
TEST(BorderText, BarLookalikesBesideADrawnRuleStayWhenTheirInkStandsApart)
{
    const Image image = tightTable();
    ASSERT_FALSE(image.empty());
    const BorderText b = BorderText::strip(
        {
            line({inCell("1030", 4, 45, 0)}),
            line({inCell("117", 4, 36, 1), inCell("INSS", 73, 112, 1)}),
            line({inCell("|241", 4, 36, 2), inCell("|GNU", 73, 114, 2)}),
            line({inCell("|3447", 4, 45, 3), inCell("|GNU", 73, 114, 3)}),
        },
        image);
    ASSERT_EQ(b.lines.size(), 4u);
    EXPECT_EQ(texts(b.lines[0]), std::vector<std::string>{"1030"});
    EXPECT_EQ(texts(b.lines[1]), (std::vector<std::string>{"117", "NSS"}));
    EXPECT_EQ(texts(b.lines[2]), (std::vector<std::string>{"241", "GNU"}));
    // The kept ones are flagged, and so is the letter that went.
    EXPECT_EQ(b.besideRules.size(), 2u);
    ASSERT_EQ(b.dropped.size(), 1u);
    EXPECT_EQ(b.dropped[0].x, 73);

    // Without the image there is nothing to tell them by: every lookalike on the column goes.
    const BorderText blind = BorderText::strip({
        line({inCell("1030", 4, 45, 0)}),
        line({inCell("|241", 4, 36, 2)}),
        line({inCell("|3447", 4, 45, 3)}),
    });
    EXPECT_EQ(texts(blind.lines[0]), std::vector<std::string>{"030"});
}
