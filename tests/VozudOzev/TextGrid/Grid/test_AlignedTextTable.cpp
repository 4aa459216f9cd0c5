/*
 * Tests that AlignedTextTable::build turns OCR lines into tables only when words line up in shared
 * columns over several rows, and that charWidth gives a median width per character. Each case
 * builds word boxes with layout and runs build on a fresh AlignedTextTable. It then compares the
 * returned grids, spans, confidences and boxes with the expected ones. NoTable expects an empty
 * result, and the other tests expect tables numbered in order through index.
 */
#include "VozudOzev/TextGrid/Grid/AlignedTextTable.hpp"

#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;

namespace {

using Grid = std::vector<std::vector<std::string>>;

// One word: its text and left x; layout derives its width from the text's byte count.
struct Placed {
    std::string text;
    double x;
};
// One OCR line: a shared top y and the words on it.
struct Line {
    double y;
    std::vector<Placed> words;
};

// One OCR line per entry; every word 10 px high and 8 px per byte, so a character is
// 8 px wide and words closer than 12 px form one segment.
std::vector<OCRLine> layout(const std::vector<Line>& spec, double h = 10)
{
    std::vector<OCRLine> lines;
    for (const Line& l : spec) {
        std::vector<OCRWord> words;
        for (const Placed& p : l.words)
            words.push_back(word(p.text, p.x, l.y, 8.0 * static_cast<double>(p.text.size()), h));
        lines.push_back(line(std::move(words)));
    }
    return lines;
}

// Three rows 15 px apart with columns starting at 0, 100 and 200. The block spans y 0 to 40 and x
// 0 to 240, the box checked in CellsCarryJoinedText...
std::vector<Line> threeByThree(double top)
{
    return {{top, {{"Item", 0}, {"Qty", 100}, {"Price", 200}}},
            {top + 15, {{"Tea", 0}, {"2", 100}, {"4.50", 200}}},
            {top + 30, {{"Cake", 0}, {"1", 100}, {"3.00", 200}}}};
}

}  // namespace

TEST(AlignedTextTable, NoTable)
{
    // A NaN x leaves a word with no usable box.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::string name;
        std::vector<OCRLine> lines;
    } cases[] = {
        {"three words", layout({{0, {{"a", 0}, {"b", 100}}}, {15, {{"c", 0}}}})},
        {"blank words only", layout({{0, {{" ", 0}, {"", 100}}}, {15, {{"\t", 0}, {" ", 100}}}})},
        {"a fourth word without a usable box", [&] {
             auto l = layout({{0, {{"a", 0}, {"b", 100}}}, {15, {{"c", 0}, {"d", 100}}}});
             // With the fourth word unusable, only three words remain, which matches the first
             // case.
             l[1].words[1].bbox.x = nan;
             return l;
         }()},
        {"all text on one row", layout({{0, {{"a", 0}, {"b", 100}, {"c", 200}, {"d", 300}}}})},
        {"heights below 1 count as 1, so these rows are one",
         layout({{0, {{"a", 0}, {"b", 100}}}, {0.4, {{"c", 0}, {"d", 100}}}}, 0.5)},
        {"prose: one column", layout({{0, {{"Some", 0}, {"words", 40}}},
                                      {15, {{"and", 0}, {"more", 32}}},
                                      {30, {{"of", 0}, {"them", 24}}}})},
        {"only one row uses two columns", layout({{0, {{"Some", 0}, {"words", 40}}},
                                                  {15, {{"a", 0}, {"b", 100}}},
                                                  {30, {{"of", 0}, {"them", 24}}}})},
        {"absurd coordinates", layout({{0, {{"a", 0}, {"b", 1e12}}}, {15, {{"c", 0}, {"d", 1e12}}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case here must give no table at all.
        EXPECT_TRUE(AlignedTextTable().build(c.lines).empty());
    }
}

TEST(AlignedTextTable, Tables)
{
    // The same block repeated 100 px lower, on the same column starts, is expected to merge into
    // one six-row table.
    std::vector<Line> fits = threeByThree(0);
    for (const Line& l : threeByThree(100))
        fits.push_back(l);
    std::vector<Line> differs = threeByThree(0);
    // Rows with columns at 0 and 50 do not match the block above, so they must form a second table
    // with index 1.
    differs.push_back({100, {{"Note", 0}, {"x", 50}}});
    differs.push_back({115, {{"More", 0}, {"y", 50}}});
    // "abcde" ends at 40 and "xyz" starts at 50, a 10 px gap under the 12 px segment limit, so
    // they read as one segment. "abcdefghij" is 80 px wide and runs past the second column's start
    // at 60.
    const std::vector<Line> spanning{
        {0, {{"abc", 0}, {"xyz", 60}}},       {15, {{"abc", 0}, {"xyz", 60}}},
        {30, {{"abcde", 0}, {"xyz", 50}}},    // one segment reaching into the second column
        {45, {{"abcdefghij", 0}}},            // one word over both columns
        {60, {{"abc", 0}, {"xyz", 60}}},      {75, {{"abc", 0}, {"xyz", 60}}},
    };

    const struct {
        std::string name;
        std::vector<Line> lines;
        std::vector<Grid> grids;
    } cases[] = {
        {"aligned columns", threeByThree(0),
         {{{"Item", "Qty", "Price"}, {"Tea", "2", "4.50"}, {"Cake", "1", "3.00"}}}},
        {"a lower block on the same columns joins the upper", fits,
         {{{"Item", "Qty", "Price"},
           {"Tea", "2", "4.50"},
           {"Cake", "1", "3.00"},
           {"Item", "Qty", "Price"},
           {"Tea", "2", "4.50"},
           {"Cake", "1", "3.00"}}}},
        {"a lower block on other columns is a table of its own", differs,
         {{{"Item", "Qty", "Price"}, {"Tea", "2", "4.50"}, {"Cake", "1", "3.00"}}, {{"Note", "x"}, {"More", "y"}}}},
        {"segments over two columns are divided by word, single words span", spanning,
         {{{"abc", "xyz"}, {"abc", "xyz"}, {"abcde", "xyz"}, {"abcdefghij", ""}, {"abc", "xyz"}, {"abc", "xyz"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Table> tables = AlignedTextTable().build(layout(c.lines));
        ASSERT_EQ(tables.size(), c.grids.size());
        for (size_t i = 0; i < tables.size(); ++i) {
            // Tables are numbered 0, 1, ... in the order build returns them.
            EXPECT_EQ(tables[i].index, static_cast<int>(i));
            EXPECT_EQ(tables[i].grid(), c.grids[i]);
        }
    }

    const std::vector<Table> tables = AlignedTextTable().build(layout(spanning));
    ASSERT_EQ(tables.size(), 1u);
    // Only the single long word may span both columns; the split segment's parts each take one
    // column.
    for (const Cell& c : tables[0].cells)
        EXPECT_EQ(c.colSpan, c.text == "abcdefghij" ? 2 : 1) << c.text;
}

TEST(AlignedTextTable, CellsCarryJoinedTextLowestConfidenceAndUnionBox)
{
    std::vector<OCRLine> lines = layout(threeByThree(0));
    // "Green tea" in the first column: two words of one segment, the second less sure.
    lines[1].words[0] = word("Green", 0, 15, 40, 10, 0.9);
    // "Green" ends at 40 and "tea" starts at 44, so they form one segment. The union box is x
    // 0..68 and y 15..26, giving width 68 and height 11.
    lines[1].words.insert(lines[1].words.begin() + 1, word("tea", 44, 16, 24, 10, 0.6));
    const std::vector<Table> tables = AlignedTextTable().build(lines);
    ASSERT_EQ(tables.size(), 1u);
    const Table& t = tables[0];
    EXPECT_EQ(t.rows, 3);
    EXPECT_EQ(t.cols, 3);
    EXPECT_EQ(t.bbox, (BBox{0, 0, 240, 40}));
    // Index 3 is row 1, column 0, as the checks below assert, after the three header cells.
    const Cell& c = t.cells[3];
    EXPECT_EQ(c.row, 1);
    EXPECT_EQ(c.col, 0);
    EXPECT_EQ(c.colSpan, 1);
    EXPECT_EQ(c.text, "Green tea");
    // The cell keeps the lower of its words' confidences: min(0.9, 0.6) = 0.6.
    EXPECT_EQ(c.confidence, 0.6);
    EXPECT_EQ(c.bbox, (BBox{0, 15, 68, 11}));
}

TEST(AlignedTextTable, SpansStopAtTheNextCell)
{
    // Two overlapping lines on one row: a long word over all three columns and a word in
    // the middle one. The long cell must not cover the middle cell's slot.
    std::vector<Line> spec = threeByThree(0);
    for (const Line& l : threeByThree(45))
        spec.push_back(l);
    // Both lines sit at y 90, so they fall on one row: six block rows plus this one make 7 rows.
    spec.push_back({90, {{"abcdefghijklmnopqrstuvwxyz", 0}}});
    spec.push_back({90, {{"q", 100}}});
    const std::vector<Table> tables = AlignedTextTable().build(layout(spec));
    ASSERT_EQ(tables.size(), 1u);
    const Table& t = tables[0];
    ASSERT_EQ(t.rows, 7);
    std::vector<Cell> last;
    for (const Cell& c : t.cells)
        if (c.row == 6)
            last.push_back(c);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].col, 0);
    EXPECT_EQ(last[0].colSpan, 1);
    // "q" starts at 100, in the middle column, so the long word's cell is held to column 0 with
    // span 1.
    EXPECT_EQ(last[1].text, "q");
    EXPECT_EQ(last[1].col, 1);
}

TEST(AlignedTextTable, CharacterWidth)
{
    const struct {
        std::string name;
        std::vector<OCRWord> words;
        std::optional<double> want;
    } cases[] = {
        {"median of width per character", {word("abcd", 0, 0, 40, 10), word("xy", 0, 0, 30, 10), word("z", 0, 0, 7, 10)},
         10},
        {"characters, not bytes", {word("Việt", 0, 0, 40, 10)}, 10},
        {"words without width give nothing", {word("abc", 0, 0, 0, 10), word(" ", 0, 0, 10, 10)}, std::nullopt},
        {"no words", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Worked case for the first row: per-character widths 40/4 = 10, 30/2 = 15 and 7/1 = 7
        // have median 10. "Việt" is four characters but more than four bytes in UTF-8, so only
        // counting characters gives 10. Zero-width or blank words give nullopt.
        EXPECT_EQ(AlignedTextTable::charWidth(c.words), c.want);
    }

    // Words of no width: the width falls back to 0.55 of the text height, so a 10 px gap
    // (wider than 1.5 x 5.5) separates columns that 8 px characters would have joined.
    std::vector<OCRLine> lines;
    // Three rows 15 px apart with zero-width "a" at 0 and "b" at 10.
    for (int i = 0; i < 3; ++i)
        lines.push_back(line({word("a", 0, 15.0 * i, 0, 10), word("b", 10, 15.0 * i, 0, 10)}));
    const std::vector<Table> tables = AlignedTextTable().build(lines);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].grid(), (Grid{{"a", "b"}, {"a", "b"}, {"a", "b"}}));
}
