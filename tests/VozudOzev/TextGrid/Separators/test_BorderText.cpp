#include "VozudOzev/TextGrid/Separators/BorderText.hpp"

#include "VozudOzev/OCR/ImageLoader.hpp"

#include "Support/Canvas.hpp"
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
    // The kept one beside the bars read on the next lines is flagged, and so is the letter
    // that went; "1030", two rows above any bar read, is no bar's neighbour.
    EXPECT_EQ(b.besideRules.size(), 1u);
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

// A reading whose box starts past the cell's rule, with blank between, took none of the
// rule's ink: its first "l" or "J" is a letter though its other glyphs touch (too few apart
// to count them). The same word boxed from the rule on read the rule as its first character
// ("I", or "J" and "\\" where the rule meets the cell's bottom rule): that goes, flagged.
TEST(BorderText, BarLookalikeOfABoxClearOfTheRuleStays)
{
    Image image = TestSupport::Canvas::plain(200, 120);
    TestSupport::Canvas::fill(image, 20, 0, 2, 120, 0);  // the column rule
    for (int row : {0, 1, 2}) {
        const int y = 8 + 30 * row;
        TestSupport::Canvas::fill(image, 26, y, 2, 14, 0);       // "l"
        TestSupport::Canvas::fill(image, 31, y + 4, 7, 10, 0);   // "e"
        TestSupport::Canvas::fill(image, 38, y, 7, 14, 0);       // "d", touching it
        TestSupport::Canvas::fill(image, 44, y + 12, 9, 2, 0);   // "_" joining "d" and "p"
        TestSupport::Canvas::fill(image, 52, y + 4, 7, 14, 0);   // "p"
    }
    const OCRLine above = line({word("|ab", 19, 8, 44, 18)});
    const OCRLine below = line({word("|cd", 19, 68, 44, 18)});
    const struct {
        std::string text;
        double x;
        std::string want;
        size_t dropped;
    } cases[] = {
        {"led_p", 26, "led_p", 0},
        {"Jed_p", 26, "Jed_p", 0},
        {"Ied_p", 20, "ed_p", 1},
        {"Jed_p", 20, "ed_p", 1},
        {"\\ed_p", 20, "ed_p", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.x));
        const BorderText b = BorderText::strip({above, line({word(c.text, c.x, 38, 59 - c.x, 18)}), below}, image);
        ASSERT_EQ(b.lines.size(), 3u);
        EXPECT_EQ(texts(b.lines[1]), std::vector<std::string>{c.want});
        EXPECT_EQ(b.dropped.size(), c.dropped);
    }
}

// Cells boxed tight around their text, the reading's box taking in the rules above and below
// and running across the rule between two cells ("[157]ut"): the first lookalike is the
// rule's, the "1" standing two pixels off it is a glyph and stays (flagged), and the "]" on
// the rule between the glyphs is its ink, the word cut there with each piece on its glyphs.
TEST(BorderText, LookalikesOnATightBoxsRulesGoAndGlyphsApartStay)
{
    Image image = TestSupport::Canvas::plain(200, 100);
    for (int y : {5, 35, 65, 95})
        TestSupport::Canvas::fill(image, 0, y, 200, 1, 0);  // the rows' rules
    for (int x : {20, 60})
        TestSupport::Canvas::fill(image, x, 5, 2, 91, 0);  // the columns' rules
    TestSupport::Canvas::fill(image, 24, 45, 2, 10, 0);      // "1"
    for (int x : {29, 37, 66, 74})
        TestSupport::Canvas::fill(image, x, 45, 6, 10, 0);   // "5", "7", "u", "t"
    const BorderText b = BorderText::strip({line({word("|ab", 19, 3, 20, 35)}),
                                            line({word("[157]ut", 19, 33, 64, 35)}),
                                            line({word("|cd", 19, 63, 20, 35)})},
                                           image);
    ASSERT_EQ(b.lines.size(), 3u);
    ASSERT_EQ(texts(b.lines[1]), (std::vector<std::string>{"157", "ut"}));
    EXPECT_LE(b.lines[1].words[0].bbox.maxX(), 60);
    EXPECT_GE(b.lines[1].words[1].bbox.x, 62);
    EXPECT_EQ(b.besideRules.size(), 1u);
    EXPECT_EQ(b.dropped.size(), 2u);
}

// A note under a table, clear of the rows the bars were read on and of any drawn rule: its
// letters that fall where the column's bars stood are letters.
TEST(BorderText, BarLookalikesUnderTheTableStay)
{
    Image image = TestSupport::Canvas::plain(200, 200);
    TestSupport::Canvas::fill(image, 60, 0, 2, 95, 0);  // the column rule, over the table only
    for (int x : {70, 78, 86, 94})
        TestSupport::Canvas::fill(image, x, 163, 3, 10, 0);  // the note's letters
    TestSupport::Canvas::fill(image, 59, 160, 2, 14, 0);     // its "l", under the rule
    const std::vector<OCRLine> lines = {
        line({word("ab", 10, 5, 40, 14), word("|", 59, 3, 4, 18), word("cd", 70, 5, 40, 14)}),
        line({word("ef", 10, 35, 40, 14), word("|", 59, 33, 4, 18), word("gh", 70, 35, 40, 14)}),
        line({word("ij", 10, 65, 40, 14), word("|", 59, 63, 4, 18), word("kl", 70, 65, 40, 14)}),
        line({word("special", 14, 160, 49, 14), word("note", 70, 160, 40, 14)}),
    };
    const BorderText b = BorderText::strip(lines, image);
    ASSERT_EQ(b.lines.size(), 4u);
    EXPECT_EQ(texts(b.lines[3]), (std::vector<std::string>{"special", "note"}));
    EXPECT_TRUE(b.dropped.empty());
    // Without the image nothing tells the letter from the rule.
    const BorderText blind = BorderText::strip(lines);
    EXPECT_EQ(texts(blind.lines[3]), (std::vector<std::string>{"specia", "note"}));
}

// The reading may box the feet of a line's glyphs as a line of their own ("a s" for the base
// of "2" and the dots of "02, …,"): flat ink amid that line's words is theirs, not a rule;
// the same ink under the text, running past it, is one.
TEST(BorderText, FlatInkAmidAnotherLinesWordsIsNoRule)
{
    Image image = TestSupport::Canvas::plain(240, 80);
    for (int x = 20; x < 200; x += 7)
        TestSupport::Canvas::fill(image, x, 20, 4, 11, 0);  // letters down to y 30
    TestSupport::Canvas::fill(image, 72, 32, 34, 2, 0);   // the base of "2"
    for (int x : {115, 121, 127})
        TestSupport::Canvas::fill(image, x, 32, 2, 2, 0);  // "…"
    TestSupport::Canvas::fill(image, 10, 60, 220, 2, 0);  // a rule under the text
    const OCRLine text = line({word("0001,", 20, 20, 40, 14), word("02,", 70, 20, 40, 14), word("…,", 112, 20, 20, 14),
                               word("0053", 140, 20, 40, 14), word("9999", 185, 20, 15, 14)});
    const OCRLine feet = line({word("a", 70, 31, 30, 4), word("s", 110, 31, 20, 4)});
    const OCRLine rule = line({word("a", 10, 59, 100, 4), word("s", 120, 59, 110, 4)});

    const BorderText amid = BorderText::strip({text, feet}, image);
    EXPECT_TRUE(amid.horizontal.empty());
    ASSERT_EQ(amid.lines.size(), 2u);
    EXPECT_EQ(texts(amid.lines[1]), (std::vector<std::string>{"a", "s"}));

    const BorderText under = BorderText::strip({text, rule}, image);
    ASSERT_EQ(under.horizontal.size(), 1u);
    EXPECT_NEAR(under.horizontal.front(), 61, 1);
}

// A word read across a cell's rule ("desktop||l:10") is cut where the rule's ink stands, not
// where the characters' share of the box puts the bars: each piece's box holds its own ink,
// so no letter lands on the rule's other side. Without the image the shares decide.
TEST(BorderText, BarsInsideAWordCutItWhereTheirRuleStands)
{
    Image image = TestSupport::Canvas::plain(140, 50);
    TestSupport::Canvas::fill(image, 70, 0, 2, 50, 0);  // the rule, taller than the box
    for (int x : {12, 18, 24})
        TestSupport::Canvas::fill(image, x, 15, 4, 10, 0);  // narrow glyphs before it
    for (int x : {76, 88, 100})
        TestSupport::Canvas::fill(image, x, 15, 9, 10, 0);  // wide glyphs after it
    const OCRLine read = line({word("abc||def", 10, 5, 100, 30)});

    const BorderText cut = BorderText::strip({read}, image);
    ASSERT_EQ(cut.lines.size(), 1u);
    ASSERT_EQ(texts(cut.lines[0]), (std::vector<std::string>{"abc", "def"}));
    EXPECT_NEAR(cut.lines[0].words[0].bbox.maxX(), 28, 1);
    EXPECT_NEAR(cut.lines[0].words[1].bbox.x, 76, 1);
    ASSERT_EQ(cut.vertical.size(), 2u);
    EXPECT_NEAR(cut.vertical[0].x, 71, 1);

    const BorderText shared = BorderText::strip({read});
    ASSERT_EQ(texts(shared.lines[0]), (std::vector<std::string>{"abc", "def"}));
    EXPECT_NEAR(shared.lines[0].words[0].bbox.maxX(), 47.5, 0.01);
    EXPECT_NEAR(shared.lines[0].words[1].bbox.x, 72.5, 0.01);
}

// A cell read over its shading as a rule ("Cd" stretched over a row's width): the short
// words centred beside it are the row's values when the image shows them upright ("1") or
// as a cell's dash; a short word whose ink is the rule's own flat stroke is more of the rule.
TEST(BorderText, ValuesBesideARuleReadOverShadingStay)
{
    Image image = TestSupport::Canvas::plain(300, 60);
    TestSupport::Canvas::fill(image, 20, 33, 120, 2, 0);   // the rule under the shaded cell
    TestSupport::Canvas::fill(image, 162, 14, 3, 12, 0);  // "1"
    TestSupport::Canvas::fill(image, 200, 20, 5, 2, 0);   // "-"
    TestSupport::Canvas::fill(image, 240, 32, 40, 2, 0);  // the rule, read on as "ee"
    const std::vector<OCRLine> lines{line({word("Cd", 20, 10, 120, 24)}), line({word("1", 160, 14, 7, 12)}),
                                     line({word("-", 200, 20, 5, 2)}), line({word("ee", 240, 30, 40, 6)})};
    const BorderText out = BorderText::strip(lines, image);
    std::vector<std::string> kept;
    for (const OCRLine& l : out.lines)
        for (const std::string& t : texts(l))
            kept.push_back(t);
    EXPECT_EQ(kept, (std::vector<std::string>{"1", "-"}));
}

// A narrow table of single digits: a row's spaced digits read as one word over the row's
// width ("7   0   0" as "700") stretch like a rule's glyphs, yet their ink stands upright
// and the row stays; digits read from a drawn rule's flat stroke are the rule.
TEST(BorderText, SpacedDigitsReadAsOneWideWordStay)
{
    Image image = TestSupport::Canvas::plain(200, 110);
    for (int x : {50, 100, 150}) {
        TestSupport::Canvas::fill(image, x, 10, 9, 15, 0);  // "6", "0", "0"
        TestSupport::Canvas::fill(image, x, 40, 9, 15, 0);  // "7", "0", "0"
    }
    TestSupport::Canvas::fill(image, 40, 80, 120, 2, 0);  // a rule, read as "111"
    const std::vector<OCRLine> lines{
        line({word("6", 50, 10, 9, 15), word("0", 100, 10, 9, 15), word("0", 150, 10, 9, 15)}),
        line({word("700", 50, 40, 109, 15)}), line({word("111", 40, 75, 120, 12)})};
    const BorderText out = BorderText::strip(lines, image);
    std::vector<std::string> kept;
    for (const OCRLine& l : out.lines)
        for (const std::string& t : texts(l))
            kept.push_back(t);
    EXPECT_EQ(kept, (std::vector<std::string>{"6", "0", "0", "700"}));
    EXPECT_EQ(out.horizontal.size(), 1u);
}

// Boxes drawn around words (menu items) are read as bars hugging each word: starting at one
// place, they end wherever their words end, so they part no columns. A column's cells share
// their width, so bars hugging same-width values stay column edges.
TEST(BorderText, BarsHuggingWordsOfOtherWidthsAreBoxSides)
{
    // One line per row at text height 12: "| word |" with the bars 5 px from the word.
    auto boxed = [](double width, int row, double after) {
        const double y = 10 + 30 * row;
        std::vector<OCRWord> words{word("|", 20, y - 4, 1, 20), word("Item", 26, y, width, 12),
                                   word("|", 31 + width, y - 4, 1, 20)};
        if (after > 0)
            words.push_back(word("text", after, y, 40, 12));
        return line(words);
    };
    const struct {
        const char* what;
        std::vector<OCRLine> read;
        size_t bars;
        size_t boxSides;
    } cases[] = {
        {"boxes as wide as their words", {boxed(40, 0, 200), boxed(90, 1, 200), boxed(60, 2, 200)}, 0, 6},
        {"a box whose end went unread starts where the others do",
         {boxed(40, 0, 200), boxed(90, 1, 200), line({word("|", 20, 66, 1, 20), word("Item", 26, 70, 50, 12)})},
         0,
         5},
        {"cells of one width", {boxed(40, 0, 0), boxed(40, 1, 0), boxed(40, 2, 0)}, 6, 0},
        {"bars apart from the words", {boxed(40, 0, 0), line({word("|", 20, 36, 1, 20), word("Item", 60, 40, 30, 12),
                                                               word("|", 140, 36, 1, 20)})},
         4,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BorderText out = BorderText::strip(c.read);
        EXPECT_EQ(out.vertical.size(), c.bars);
        EXPECT_EQ(out.boxSides.size(), c.boxSides);
    }
}
