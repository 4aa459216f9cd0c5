/*
 * Tests for how LetterCase sets a letter's case from glyph heights, measured against the word's
 * own other letters (restore), against heights gathered over a page (pageHeights with
 * restoreLone), or against a line's heights (lineHeights with restoreByLine), and for how inked
 * fits a symbol's box to its ink. Each case builds symbol boxes with the glyphs helper, runs a
 * PageWord holding the read text through one restore call and compares the text it leaves. The
 * cases cover when a letter is made a capital, when it is made small, and when it is left as read.
 */
#include "VozudOzev/Platform/LetterCase.hpp"

#include "Support/DrawnGlyph.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

// Glyphs 14 px apart on a baseline at y 40: a capital 20 px tall, small letters 16 px (the
// heights a sheet's "Victor" and "Uma" came with); each entry is {text, height, drop below
// the baseline, width}.
std::vector<DongSign::Symbol> glyphs(std::initializer_list<std::tuple<const char*, double, double, double>> chars)
{
    // Each box's bottom sits at 40 + drop, so {"s", 20, 0, 12} gives {0, 20, 12, 20} ending on the
    // baseline, while a drop of 5 puts the bottom at 45, under the baseline.
    std::vector<DongSign::Symbol> out;
    double x = 0;
    for (const auto& [text, height, drop, width] : chars) {
        out.push_back({text, {x, 40 + drop - height, width, height}});
        // x steps 14 px whatever the width, so a glyph wider than 14 overlaps the next box; the
        // "box spread over the next glyph" case relies on this with a width of 30.
        x += 14;
    }
    return out;
}

}  // namespace

// Only an s 20 px tall beside u and m 16 px tall becomes "Sum". It stays small at 17 px, when it
// reaches under the baseline, when its box spreads over the next glyph, when it is mark-tall at 40
// px, or when only one small letter is there to measure by. An "a" is also left as read.
TEST(LetterCase, ASmallLetterReadForACapitalOfTheSameShapeGetsItBackByItsHeight)
{
    const struct {
        const char* name;
        const char* read;
        std::vector<DongSign::Symbol> symbols;
        const char* want;
    } cases[] = {
        {"capital height", "sum", glyphs({{"s", 20, 0, 12}, {"u", 16, 0, 12}, {"m", 16, 0, 12}}), "Sum"},
        {"after a cell's edge", "|victor",
         glyphs({{"|", 30, 5, 3}, {"v", 20, 0, 12}, {"i", 21, 0, 3}, {"c", 16, 0, 12}, {"t", 19, 0, 7}, {"o", 16, 0, 12},
                 {"r", 16, 0, 8}}),
         "|Victor"},
        {"small letter's height", "sum", glyphs({{"s", 17, 0, 12}, {"u", 16, 0, 12}, {"m", 16, 0, 12}}), "sum"},
        {"tall by reaching under the baseline", "sum",
         glyphs({{"s", 21, 5, 12}, {"u", 16, 0, 12}, {"m", 16, 0, 12}}), "sum"},
        {"box spread over the next glyph", "sum", glyphs({{"s", 20, 0, 30}, {"u", 16, 0, 12}, {"m", 16, 0, 12}}), "sum"},
        {"a letter whose capital has a shape of its own", "aus",
         glyphs({{"a", 20, 0, 12}, {"u", 16, 0, 12}, {"s", 16, 0, 12}}), "aus"},
        {"one small letter to measure by", "so", glyphs({{"s", 20, 0, 12}, {"o", 16, 0, 12}}), "so"},
        {"as tall as a mark, not a letter", "sum", glyphs({{"s", 40, 0, 12}, {"u", 16, 0, 12}, {"m", 16, 0, 12}}), "sum"},
    };
    // SCOPED_TRACE tags each failing expectation with the case name, because every case runs
    // through one loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The word starts from the read text with an empty box, 0.9 and "eng". Only its text is
        // checked after the call.
        PageWord word{c.read, {}, 0.9, "eng"};
        LetterCase::restore(word, c.symbols);
        EXPECT_EQ(word.text, c.want);
    }
}

TEST(LetterCase, ALoneSmallLetterGetsItsCapitalByThePagesHeights)
{
    // A page of capitals 20 px tall and small letters 14 px, as a table's header and labels.
    const std::vector<std::vector<DongSign::Symbol>> page{
        glyphs({{"F", 20, 0, 12}, {"O", 20, 0, 12}, {"R", 20, 0, 12}}),
        glyphs({{"L", 20, 0, 12}, {"o", 14, 0, 12}, {"c", 14, 0, 12}, {"k", 20, 0, 12}}),
        glyphs({{"m", 14, 0, 12}, {"o", 14, 0, 12}, {"d", 20, 0, 12}, {"e", 14, 0, 12}}),
        // Lone letters do not measure the page, however many.
        glyphs({{"x", 20, 0, 12}}), glyphs({{"x", 20, 0, 12}}), glyphs({{"x", 20, 0, 12}}), glyphs({{"x", 20, 0, 12}})};
    // The three lone "x" words are 20 px tall, yet the expected capital height stays 20 and the
    // x-height stays 14. Together these show that one-glyph words add nothing to the page's
    // measure.
    const LetterCase::PageHeights heights = LetterCase::pageHeights(page);
    EXPECT_EQ(heights.xHeight, 14);
    EXPECT_EQ(heights.capital, 20);
    const struct {
        const char* name;
        const char* read;
        std::vector<DongSign::Symbol> symbols;
        LetterCase::PageHeights heights;
        const char* want;
    } cases[] = {
        {"a capital's height", "x", glyphs({{"x", 20, 0, 12}}), heights, "X"},
        {"a small letter's height", "x", glyphs({{"x", 15, 0, 12}}), heights, "x"},
        {"a letter whose capital has a shape of its own", "a", glyphs({{"a", 20, 0, 12}}), heights, "a"},
        {"a word of two letters is measured by its own", "xo", glyphs({{"x", 20, 0, 12}, {"o", 20, 0, 12}}), heights,
         "xo"},
        {"a page with no small letters to measure by", "x", glyphs({{"x", 20, 0, 12}}), {0, 20}, "x"},
        {"taller than the page's capitals: another font", "x", glyphs({{"x", 30, 0, 12}}), {18, 20}, "x"},
    };
    // The last two cases pass their own heights instead of the page's: an x-height of 0 leaves "x"
    // as read, and a glyph 30 px tall against capitals 20 px tall is left as another font.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageWord word{c.read, {}, 0.9, "eng"};
        LetterCase::restoreLone(word, c.symbols, c.heights);
        EXPECT_EQ(word.text, c.want);
    }
}

TEST(LetterCase, LettersOfOneShapeTakeTheCaseTheirHeightShowsAgainstTheirWordOrLine)
{
    // A line of capitals 19 px tall (a cell's "SHARE"), one of small letters 14 px, one with both.
    const auto capitalsLine = glyphs({{"S", 19, 0, 12}, {"H", 19, 0, 12}, {"A", 19, 0, 12}, {"R", 19, 0, 12}});
    const auto smallLine = glyphs({{"n", 14, 0, 12}, {"a", 14, 0, 12}, {"m", 14, 0, 12}, {"e", 14, 0, 12}});
    // Capitals at 20 px and small letters at 14 px on one line give it both heights, so a lone
    // letter at 17 px falls between them and stays as read.
    const auto bothLine = glyphs({{"N", 20, 0, 12}, {"a", 14, 0, 12}, {"m", 14, 0, 12}, {"E", 20, 0, 12}});
    // A header's letters twice the size on a cell's line: no size of its own.
    const auto mixedLine = glyphs({{"n", 14, 0, 12}, {"a", 14, 0, 12}, {"m", 28, 0, 14}, {"e", 28, 0, 14}});
    // lineHeights takes pointers to symbol lines. Letters of 14 and 28 px on one line give an
    // x-height of 0, which the "mixes sizes" case then expects to change nothing.
    const LetterCase::LineHeights capitals = LetterCase::lineHeights({&capitalsLine});
    const LetterCase::LineHeights small = LetterCase::lineHeights({&smallLine});
    const LetterCase::LineHeights both = LetterCase::lineHeights({&bothLine});
    const LetterCase::LineHeights mixed = LetterCase::lineHeights({&mixedLine});
    EXPECT_EQ(capitals.capital, 19);
    EXPECT_EQ(small.xHeight, 14);
    EXPECT_EQ(mixed.xHeight, 0);
    const struct {
        const char* name;
        const char* read;
        std::vector<DongSign::Symbol> symbols;
        LetterCase::LineHeights line;
        const char* want;
    } cases[] = {
        {"a lone letter as tall as the line's capitals, another face", "x", glyphs({{"x", 21, 0, 14}}), capitals, "X"},
        {"a lone letter well under the line's capitals: unclear", "x", glyphs({{"x", 15, 0, 14}}), capitals, "x"},
        {"a capital over the line's x-height", "v:7,",
         glyphs({{"v", 19, 0, 12}, {":", 10, 0, 3}, {"7", 19, 0, 12}, {",", 4, 2, 3}}), small, "V:7,"},
        {"a capital read at the line's x-height", "X", glyphs({{"X", 14, 0, 14}}), small, "x"},
        {"midway between the line's heights: unclear", "x", glyphs({{"x", 17, 0, 14}}), both, "x"},
        {"at the line's capital height", "x", glyphs({{"x", 20, 0, 14}}), both, "X"},
        {"a line mixing sizes measures nothing", "x", glyphs({{"x", 21, 0, 14}}), mixed, "x"},
        {"among other letters: its boxes may sit off", "eXam",
         glyphs({{"e", 14, 0, 12}, {"X", 14, 0, 12}, {"a", 14, 0, 12}, {"m", 14, 0, 12}}), small, "eXam"},
        {"a round letter away from letters may be a zero", "V:o,",
         glyphs({{"V", 19, 0, 12}, {":", 10, 0, 3}, {"o", 14, 0, 12}, {",", 4, 2, 3}}), small, "V:o,"},
        {"reaching below the baseline", "x", glyphs({{"x", 19, 5, 14}}), small, "x"},
        {"a word of letters is not measured by its line", "xy", glyphs({{"x", 21, 0, 12}, {"y", 21, 5, 12}}),
         capitals, "xy"},
        {"ink too narrow for the letter: a box on a stem", "x", glyphs({{"x", 19, 0, 3}}), small, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageWord word{c.read, {}, 0.9, "eng"};
        // restoreByLine can lower a letter as well as raise it: "X" 14 px tall on a line with a 14
        // px x-height becomes "x". Letters inside a word, a round letter beside punctuation, ink
        // under the baseline and ink only 3 px wide are left as read.
        LetterCase::restoreByLine(word, c.symbols, c.line);
        EXPECT_EQ(word.text, c.want);
    }
}

TEST(LetterCase, MeasuresALetterByItsOneStrokeOfInk)
{
    // An o 10 px tall whose box the recogniser gave the line's height.
    const TestSupport::DrawnGlyph o = TestSupport::drawGlyph(
        {".####.", "##..##", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "##..##", ".####."});
    // The box is widened 3 px above the ink and 2 px below it (h + 5), so the test shows inked
    // trims both edges back to o.box.
    const BBox loose{o.box.x, o.box.y - 3, o.box.w, o.box.h + 5};
    const auto measured = LetterCase::inked({{"o", loose}}, o.grey, o.width, o.height);
    EXPECT_EQ(measured[0].box, o.box);
    // Two strokes in one box: the box took in a neighbour.
    const TestSupport::DrawnGlyph two = TestSupport::drawGlyph(
        {"##....##", "##....##", "##....##", "##....##", "##....##", "##....##", "##....##", "##....##"});
    // Two separate columns of ink in one box are expected to come back with a height of 0 rather
    // than a fitted box.
    EXPECT_EQ(LetterCase::inked({{"o", two.box}}, two.grey, two.width, two.height)[0].box.h, 0);
}
