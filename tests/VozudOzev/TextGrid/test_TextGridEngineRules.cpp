// The text grid with ruling lines: rows and columns taken from lines drawn in the image.

#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include "VozudOzev/OCR/ImageLoader.hpp"

#include "Support/Canvas.hpp"
#include "Support/FixedTextRecognizer.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

using Grid = std::vector<std::vector<std::string>>;

// Rule positions in pixels; ruled() draws each one as a one-pixel line across the whole image.
struct Rules {
    std::vector<int> ys;  // full-width horizontal lines
    std::vector<int> xs;  // full-height vertical lines
};

// The rules are filled after the plain background so they stay visible; a rule that crosses text
// boxes is drawn over the same pixels without shifting them.
Image ruled(int W, int H, const Rules& rules)
{
    Image image = plain(W, H);
    for (int y : rules.ys)
        fill(image, 0, y, W, 1);
    for (int x : rules.xs)
        fill(image, x, 0, 1, H);
    return image;
}

// Each text its own OCR line of height 10, 8 px per byte.
OCRLine cell(const std::string& text, double x, double y)
{
    // For example, "Apples" is six bytes, so its box is 48 px wide and 10 px high.
    return line({word(text, x, y, 8.0 * static_cast<double>(text.size()), 10)});
}

TextOCR anyOCR()
{
    // Only the language list is set; the run test adds a recognizer to its own copy.
    return TextOCR{.languages = {"en-US"}};
}

// Ten rows of two cells, 30 px apart.
std::vector<OCRLine> tenRows()
{
    std::vector<OCRLine> lines;
    for (int i = 0; i < 10; ++i) {
        lines.push_back(cell("a" + std::to_string(i), 20, 20 + 30 * i));
        lines.push_back(cell("b" + std::to_string(i), 120, 20 + 30 * i));
    }
    return lines;
}

std::vector<int> everyThirty(int count)
{
    // Rules at 10, 40, 70 and so on, each 10 px above a text row. With count 8 the last rule sits
    // at 220, so a7 to a9 (tops 230, 260, 290) share the band below it. With count 7 it sits at
    // 190, and a6 to a9 share one band.
    std::vector<int> ys;
    for (int i = 0; i < count; ++i)
        ys.push_back(10 + 30 * i);
    return ys;
}

}  // namespace

TEST(TextGridEngineRules, Build)
{
    // A ruled 5 x 2 table whose columns sit closer than the gap rule allows, with a
    // second text line inside one cell.
    const std::vector<OCRLine> fruit{
        cell("Fruits", 20, 20), cell("Qty", 72, 20),  cell("Apples", 20, 48), cell("green", 20, 62),
        cell("12", 72, 48),     cell("Cherry", 20, 82), cell("7", 72, 82),    cell("Quince", 20, 112),
        cell("30", 72, 112),    cell("Banana", 20, 142), cell("5", 72, 142),
    };
    // "Fruits" ends at x 68 and "Qty" starts at 72, a 4 px gap. The vertical rule at 70 lies
    // between them. "green" at y 62 falls in the 42 to 76 band with "Apples", so five bands hold
    // text, giving five rows.
    const Rules fruitRules{{12, 42, 76, 104, 134, 164}, {12, 70, 140}};

    // A rule between two texts that cluster into one row splits that row.
    const std::vector<OCRLine> letters{cell("A", 20, 25), cell("B", 120, 29), cell("C", 20, 55),
                                       cell("D", 120, 55), cell("E", 20, 85), cell("F", 120, 85)};

    // Each case draws its own image from W, H and the rules, then expects both the grid and the
    // exact notes.
    const struct {
        std::string name;
        int W, H;
        Rules rules;
        std::vector<OCRLine> lines;
        Grid grid;
        std::vector<std::string> notes;
    } cases[] = {
        {"ruled grid gives rule rows and rule columns", 160, 180, fruitRules, fruit,
         {{"Fruits", "Qty"}, {"Apples green", "12"}, {"Cherry", "7"}, {"Quince", "30"}, {"Banana", "5"}},
         {"rules: 6 horizontal, 3 vertical", "columns from rules"}},
        {"too few bands hold text: clustered rows are split by band", 200, 210, {{32, 200}, {}}, letters,
         {{"A", ""}, {"", "B"}, {"C", "D"}, {"E", "F"}},
         {"rules: 2 horizontal, 0 vertical"}},
        {"8 bands with text for 10 rows are rule rows", 200, 320, {everyThirty(8), {}}, tenRows(),
         {{"a0", "b0"}, {"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}, {"a4", "b4"}, {"a5", "b5"}, {"a6", "b6"},
          {"a7 a8 a9", "b7 b8 b9"}},
         {"rules: 8 horizontal, 0 vertical"}},
        {"7 bands with text for 10 rows only split them", 200, 320, {everyThirty(7), {}}, tenRows(),
         {{"a0", "b0"}, {"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}, {"a4", "b4"}, {"a5", "b5"}, {"a6", "b6"},
          {"a7", "b7"}, {"a8", "b8"}, {"a9", "b9"}},
         {"rules: 7 horizontal, 0 vertical"}},
        {"one rule each way is ignored", 200, 210, {{50}, {100}}, letters,
         {{"A", "B"}, {"C", "D"}, {"E", "F"}},
         {"rules: 1 horizontal, 1 vertical"}},
    };
    // A fresh notes vector for each case, so one case's notes can't leak into the next case's
    // expectation.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = ruled(c.W, c.H, c.rules);
        std::vector<std::string> notes;
        const std::optional<Table> table = TextGridEngine(TextGridEngine::RuledLines::followed, anyOCR()).build(c.lines, &image, notes);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->grid(), c.grid);
        EXPECT_EQ(notes, c.notes);
    }

    // Without the rules the close columns of the ruled table read as one, and the second
    // line of a cell is a row of its own.
    const Image image = ruled(160, 180, fruitRules);
    std::vector<std::string> notes;
    // Same lines and image but with rules ignored. The 4 px gap merges both columns into one, and
    // "green" becomes a sixth row.
    const std::optional<Table> plainGrid = TextGridEngine(TextGridEngine::RuledLines::ignored, anyOCR()).build(fruit, &image, notes);
    ASSERT_TRUE(plainGrid);
    EXPECT_EQ(plainGrid->cols, 1);
    EXPECT_EQ(plainGrid->rows, 6);
}

TEST(TextGridEngineRules, RuleRowsKeepEverySegmentInItsBand)
{
    // Cells of a rule row keep reading order, the lowest confidence and the union box.
    std::vector<OCRLine> lines = tenRows();
    // Index 16 is "a8". Both the line's and its word's confidence are lowered, so the cell's
    // minimum is 0.4.
    lines[16].confidence = lines[16].words[0].confidence = 0.4;  // a8
    const Image image = ruled(200, 320, {everyThirty(8), {}});
    std::vector<std::string> notes;
    const std::optional<Table> table = TextGridEngine(TextGridEngine::RuledLines::followed, anyOCR()).build(lines, &image, notes);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows, 8);
    // With two columns and cells stored row by row, index 14 is row 7, column 0, the band below
    // the last rule.
    const Cell& last = table->cells[14];
    EXPECT_EQ(last.text, "a7 a8 a9");
    EXPECT_EQ(last.confidence, 0.4);
    // Union of a7 (top 230) to a9 (bottom 290 + 10 = 300): height 70. The width is that of the
    // two-byte "a7", 16.
    EXPECT_EQ(last.bbox, (BBox{20, 230, 16, 70}));
    // From x 20 to the right edge of the "b" texts (120 + 16 = 136), and from y 20 to 300.
    EXPECT_EQ(table->bbox, (BBox{20, 20, 116, 280}));
}

TEST(TextGridEngineRules, WithoutImageOrWithoutRulesNoDetection)
{
    std::vector<std::string> notes;
    // With no image there is nothing to detect rules in. The ten clustered rows stay, and no note
    // is added.
    const std::optional<Table> table = TextGridEngine(TextGridEngine::RuledLines::followed, anyOCR()).build(tenRows(), nullptr, notes);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows, 10);
    EXPECT_TRUE(notes.empty());

    const Image image = ruled(200, 320, {everyThirty(8), {}});
    // The same notes vector is reused; it must still be empty after an ignored-mode build on a
    // ruled image.
    EXPECT_EQ(TextGridEngine(TextGridEngine::RuledLines::ignored, anyOCR()).build(tenRows(), &image, notes)->rows, 10);
    EXPECT_TRUE(notes.empty());
}

TEST(TextGridEngineRules, RunNamesTheEngineAndKeepsNotes)
{
    TextOCR ocr = anyOCR();
    // The recognizer is built from tenRows(), so with eight rules the table should match the
    // eight-row build case.
    ocr.recognizer = std::make_shared<TestSupport::FixedTextRecognizer>(tenRows());
    const Image image = ruled(200, 320, {everyThirty(8), {}});

    const EngineOutput out = TextGridEngine(TextGridEngine::RuledLines::followed, ocr).run(image, "capture");
    // "B+" names the rule-following mode; the ignored mode reports "B", as checked below.
    EXPECT_EQ(out.engine, "B+");
    EXPECT_EQ(out.id, "capture");
    EXPECT_EQ(out.imageWidth, 200);
    EXPECT_EQ(out.imageHeight, 320);
    EXPECT_EQ(out.selectedTable, 0);
    ASSERT_EQ(out.tables.size(), 1u);
    EXPECT_EQ(out.tables[0].rows, 8);
    EXPECT_EQ(out.confidenceSource, "line");
    EXPECT_EQ(out.notes, std::vector<std::string>{"rules: 8 horizontal, 0 vertical"});

    EXPECT_EQ(TextGridEngine(TextGridEngine::RuledLines::ignored, ocr).run(image, "x").engine, "B");
}

// Real recognition of a drawn ruled table (tools/fixtures/make_rule_images.py) whose
// middle cell holds two lines: only the rules keep them in one row.
TEST(TextGridEngineRules, RuledImage)
{
    // The path is built from the VANTREL_SOURCE_DIR prefix, so the fixture is found from the
    // source tree.
    const Image image = ImageLoader::load(VANTREL_SOURCE_DIR "/tests/fixtures/rules/ruled-two-line-cell.png");
    const TextOCR ocr{.languages = {"en-US"}};

    const EngineOutput ruled = TextGridEngine(TextGridEngine::RuledLines::followed, ocr).run(image, "capture");
    // Five horizontal and four vertical rules bound four rows and three columns.
    EXPECT_EQ(ruled.notes, (std::vector<std::string>{"rules: 5 horizontal, 4 vertical", "columns from rules"}));
    ASSERT_EQ(ruled.tables.size(), 1u);
    const Table& t = ruled.tables[0];
    EXPECT_EQ(t.rows, 4);
    EXPECT_EQ(t.cols, 3);
    const Grid grid = t.grid();
    ASSERT_EQ(grid.size(), 4u);
    // Substring checks only require the recognized words to be present in the cell, whatever else
    // real recognition adds around them.
    EXPECT_NE(grid[1][1].find("Roasted"), std::string::npos) << grid[1][1];
    EXPECT_NE(grid[1][1].find("Dalat"), std::string::npos) << grid[1][1];
    EXPECT_NE(grid[3][2].find("40"), std::string::npos) << grid[3][2];

    // Without rules, the second line of the two-line cell becomes a row of its own, giving five
    // rows instead of four.
    const EngineOutput plainGrid = TextGridEngine(TextGridEngine::RuledLines::ignored, ocr).run(image, "capture");
    ASSERT_EQ(plainGrid.tables.size(), 1u);
    EXPECT_EQ(plainGrid.tables[0].rows, 5);
}
