#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"
#include "VozudOzev/TextGrid/Words/TextChanges.hpp"

#include "Support/OCRBuilders.hpp"
#include "Support/ScreenFixtures.hpp"

#include <algorithm>
#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;

namespace {

std::string sortedInk(std::string s)
{
    std::erase(s, ' ');
    std::sort(s.begin(), s.end());
    return s;
}

Cell cellAt(int row, int col, const std::string& text, BBox box)
{
    Cell c;
    c.row = row;
    c.col = col;
    c.text = text;
    c.confidence = 0.9;
    c.bbox = box;
    return c;
}

}  // namespace

TEST(TextChanges, PartedAndJoinedWordsAreNoChangeTakenOutAndRewrittenOnesAre)
{
    const std::vector<OCRLine> before{line({word("Line", 10, 10, 30, 10), word("1-Col", 50, 10, 40, 10),
                                            word("®", 100, 10, 8, 10), word("S0", 120, 10, 16, 10)})};
    const std::vector<OCRLine> after{line({word("Line", 10, 10, 30, 10), word("1-", 50, 10, 14, 10),
                                           word("Col", 66, 10, 24, 10), word("50", 120, 10, 16, 10),
                                           word("x", 200, 10, 8, 10)})};
    const std::vector<BBox> changed = TextChanges::between(before, after);
    ASSERT_EQ(changed.size(), 3u);  // "®" gone, "S0" read "50", "x" put in
    EXPECT_EQ(changed[0].x, 100);
    EXPECT_EQ(changed[1].x, 120);
    EXPECT_EQ(changed[2].x, 200);
    EXPECT_TRUE(TextChanges::between(before, before).empty());
}

TEST(TextChanges, FlagsTheCellsOverAChangeOrTheNearestOnItsLine)
{
    Table table;
    table.rows = 2;
    table.cols = 2;
    table.cells = {cellAt(0, 0, "a", {10, 10, 30, 10}), cellAt(0, 1, "b", {100, 10, 30, 10}),
                   cellAt(1, 0, "c", {10, 40, 30, 10}), cellAt(1, 1, "d", {100, 40, 30, 10})};
    // Over "b"; an icon taken out just left of "c"; something far from every cell.
    EXPECT_EQ(TextChanges::flag(table, {{105, 12, 5, 5}, {0, 40, 8, 10}, {400, 200, 8, 8}}), 2);
    EXPECT_EQ(table.cells[0].confidence, 0.9);
    EXPECT_LE(*table.cells[1].confidence, TextChanges::flaggedConfidence);
    EXPECT_LE(*table.cells[2].confidence, TextChanges::flaggedConfidence);
    EXPECT_EQ(table.cells[3].confidence, 0.9);
}

TEST(TextChanges, ReReadsFlagWhereTheyOverruleASureReadingOrLoseAWord)
{
    std::vector<OCRLine> before{line({word("Aldrin", 10, 10, 40, 10), word("|Aldin", 10, 30, 40, 10),
                                      word("3.5", 10, 50, 20, 10), word("x7", 10, 70, 20, 10)}, 0.95)};
    before[0].words[1].confidence = 0.5;
    before[0].words[3].confidence = 0.2;
    const std::vector<OCRLine> after{line({word("Aldrin", 10, 10, 40, 10), word("Aldrin", 12, 30, 38, 10),
                                           word("35", 10, 50, 20, 10), word("to", 10, 90, 20, 10)})};
    // "3.5" read sure and now "35"; the doubtful "x7" gone with nothing in its place. A
    // doubtful word read again and a word read where none was carry their own confidence.
    const std::vector<BBox> overruled = TextChanges::overruled(before, after);
    ASSERT_EQ(overruled.size(), 2u);
    EXPECT_EQ(overruled[0].y, 50);
    EXPECT_EQ(overruled[1].y, 70);
    EXPECT_EQ(TextChanges::between(before, after).size(), 4u);
}

TEST(TextChanges, MarksTheWordsAChangeMeetsOrTheNearestOnItsLine)
{
    std::vector<OCRLine> lines{line({word("a", 10, 10, 20, 10), word("b", 100, 10, 20, 10)}),
                               line({word("c", 10, 40, 20, 10)})};
    // Over "b"; a word lost just right of "c"; a place far from every word.
    EXPECT_EQ(TextChanges::mark(lines, {{105, 12, 5, 5}, {40, 40, 10, 10}, {400, 200, 8, 8}}), 2);
    EXPECT_FALSE(lines[0].words[0].rewritten);
    EXPECT_TRUE(lines[0].words[1].rewritten);
    EXPECT_TRUE(lines[1].words[0].rewritten);
    const std::vector<BBox> marked = TextChanges::rewritten(lines);
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0], lines[0].words[1].bbox);
}

// An office program's ruled table shown with LCD sub-pixel smoothing: black letters with
// coloured fringes, "Line 3 - Col 2" in every cell. The fringes made the digits and dashes
// "icons" that were left out; every character the page's reading holds stays.
TEST(TextChanges, OfficeTableKeepsEveryCharacterOfItsReading)
{
    const std::vector<OCRLine> lines = TestSupport::ScreenFixtures::lines("office-line-col");
    std::vector<std::string> notes;
    const std::optional<Table> t =
        ScreenTableRecognizer::build(lines, TestSupport::ScreenFixtures::image("office-line-col"), notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows, 8);
    EXPECT_EQ(t->cols, 4);
    std::string read, kept;
    for (const OCRLine& l : lines)
        read += l.text;
    for (const Cell& c : t->cells)
        kept += c.text;
    EXPECT_EQ(sortedInk(kept), sortedInk(read));
    EXPECT_EQ(t->grid()[3][3], "Line 4 - Col 4");
    EXPECT_EQ(t->grid()[2][1], "Line 3 - Col 2");  // the cell over two columns
}

// A word the reading marked rewritten (a glyph check, a re-read) leaves its cell flagged
// once the grid is built, and no other.
TEST(TextChanges, TheGridFlagsTheCellOfAWordTheReadingRewrote)
{
    std::vector<OCRLine> lines = TestSupport::ScreenFixtures::lines("office-line-col");
    const Image image = TestSupport::ScreenFixtures::image("office-line-col");
    std::vector<std::string> notes;
    const std::optional<Table> plain = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(plain);
    OCRWord* changed = nullptr;
    for (OCRLine& l : lines)
        for (OCRWord& w : l.words)
            if (!changed && w.text == "4" && w.bbox.midY() > plain->cells.back().bbox->y)
                changed = &w;
    ASSERT_TRUE(changed);
    changed->rewritten = true;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->cells.size(), plain->cells.size());
    int flagged = 0;
    for (size_t i = 0; i < t->cells.size(); ++i) {
        const bool was = plain->cells[i].confidence.value_or(1) <= TextChanges::flaggedConfidence;
        const bool now = t->cells[i].confidence.value_or(1) <= TextChanges::flaggedConfidence;
        if (now && !was) {
            ++flagged;
            EXPECT_TRUE(t->cells[i].bbox->contains(changed->bbox.midX(), changed->bbox.midY()));
        }
    }
    EXPECT_EQ(flagged, 1);
}
