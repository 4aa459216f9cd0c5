/*
 * Exercises DoubleRules::removeInk, which takes OCR lines, vertical rule positions, a number, the
 * page image and Params, and returns a Removal listing words taken as a rule's ink ("removed") and
 * words between a rule's lines that stay flagged ("kept"). Removed words leave their line, while
 * kept ones stay in it. The rules at 160 and 172 form the double rule here; what decides each case
 * is where a word lies against it and what ink sits in the gap between its lines.
 */
#include "VozudOzev/TextGrid/Separators/DoubleRules.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

// Rules at 100 and 160 part columns; 160 and 172 are one double rule, drawn down the page.
Image ruledPage()
{
    // Each rule is drawn 2 px wide from x on, down the full 60 px height, with the fill's default
    // grey.
    Image image = plain(260, 60);
    for (int x : {100, 160, 172, 232})
        fill(image, x, 0, 2, 60);
    return image;
}

}  // namespace

TEST(DoubleRules, WordsReachingAcrossBothLinesAreTheirInk)
{
    // The positions handed in match the drawn rules' left edges.
    const std::vector<double> rules{100, 160, 172, 232};
    const struct {
        const char* what;
        OCRWord word;
        int removed;
    } cases[] = {
        {"the double rule read as letters", word("II", 162, 20, 12, 16), 1},
        {"a value of the column after it", word("3", 198, 20, 8, 12), 0},
        {"a value reaching across a single rule", word("1995", 90, 20, 30, 12), 0},
        {"a word between rules a column apart", word("Total", 104, 20, 52, 12), 0},
    };
    const Image image = ruledPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // "Greece" at 20..70 lies left of every rule and is never removed, so the line keeps 2 -
        // removed words.
        std::vector<OCRLine> lines{line({word("Greece", 20, 20, 50, 12), c.word})};
        const DoubleRules::Removal out = DoubleRules::removeInk(lines, rules, 10.5, image, DoubleRules::Params{});
        EXPECT_EQ(out.removed.size(), static_cast<size_t>(c.removed));
        // The gap between the lines holds no ink, so nothing is flagged as kept.
        EXPECT_TRUE(out.kept.empty());
        EXPECT_EQ(lines.front().words.size(), static_cast<size_t>(2 - c.removed));
    }
}

// A word between two close rules is not removed when the same narrow column holds a word on every
// line.
TEST(DoubleRules, ANarrowColumnFilledDownTheTableStays)
{
    // A row header's numbers between the frame (9) and its edge (22), on every line.
    std::vector<OCRLine> lines;
    for (int r = 0; r < 5; ++r)
        lines.push_back(line({word(std::to_string(r + 1), 10, 20.0 * r, 12, 10), word("Bolts", 40, 20.0 * r, 40, 10)}));
    // The header words span x 10..22, between the rules at 9 and 22, on all five lines of a blank
    // page.
    const DoubleRules::Removal out = DoubleRules::removeInk(lines, {9, 22, 300}, 9.5, plain(320, 100), DoubleRules::Params{});
    EXPECT_TRUE(out.removed.empty());
}

TEST(DoubleRules, LettersBetweenTheLinesStayFlagged)
{
    // A narrow column's two borders have the geometry of a double rule; a digit drawn
    // between them is letters, a cell's border rows joining them are the lines' own ink.
    const struct {
        const char* what;
        bool digit;
        bool cellBorders;
        size_t kept;
    } cases[] = {
        {"a digit between the lines", true, false, 1},
        {"a cell's top and bottom borders across the word", false, true, 0},
        {"a digit inside the cell's borders", true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = ruledPage();
        if (c.digit) {
            // A 2 px stem with a 3 px top stroke draws a digit in the 162..172 gap.
            fill(image, 165, 22, 2, 12);
            fill(image, 163, 22, 3, 2);
        }
        if (c.cellBorders) {
            // These rows, at y 20 and 35, span 160..174 and join both lines across the word's box
            // (y 20..36).
            fill(image, 160, 20, 14, 1);
            fill(image, 160, 35, 14, 1);
        }
        // The word "1" spans 161..171, inside the double rule.
        std::vector<OCRLine> lines{line({word("Greece", 20, 20, 50, 12), word("1", 161, 20, 10, 16)})};
        const DoubleRules::Removal out =
            DoubleRules::removeInk(lines, {100, 160, 172, 232}, 10.5, image, DoubleRules::Params{});
        // Kept and removed split the one candidate: a kept word stays in the line, a removed one
        // leaves it.
        EXPECT_EQ(out.kept.size(), c.kept);
        EXPECT_EQ(out.removed.size(), 1 - c.kept);
        EXPECT_EQ(lines.front().words.size(), 1 + c.kept);
    }
}
