#include "VozudOzev/TextGrid/Separators/BackgroundBands.hpp"
#include "VozudOzev/TextGrid/Separators/BorderText.hpp"
#include "VozudOzev/TextGrid/Chrome/ScreenChrome.hpp"
#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"
#include "VozudOzev/OCR/ImageLoader.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"
#include "Support/ScreenFixtures.hpp"
#include "Support/ScriptedRecognizer.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace VozudOzev;
namespace ScreenFixtures = TestSupport::ScreenFixtures;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::plain;

namespace {

// One terminal line: each text one word, 8 px per byte, at the given x.
OCRLine termLine(const std::vector<std::string>& words, const std::vector<double>& xs, double y)
{
    std::vector<OCRWord> ws;
    for (size_t i = 0; i < words.size(); ++i)
        ws.push_back(word(words[i], xs[i], y, 8.0 * static_cast<double>(words[i].size()), 12));
    return line(ws);
}

}  // namespace

TEST(BorderText, BarsAndRuleLinesNeverReachTheText)
{
    const BorderText b = BorderText::strip({
        termLine({"+------+-----+"}, {10}, 0),
        termLine({"|", "Code", "|", "Qty|"}, {10, 26, 66, 82}, 20),
        termLine({"|INV-7|", "-", "|"}, {10, 82, 122}, 40),
        termLine({"SR", "———.-.-...-:"}, {10, 40}, 60),
    });
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_EQ(b.lines[0].text, "Code Qty");
    EXPECT_EQ(b.lines[1].text, "INV-7 -");  // a lone dash is a cell's text
    EXPECT_EQ(b.horizontal.size(), 2u);
    EXPECT_EQ(b.vertical.size(), 6u);
}

TEST(BorderText, LettersTakenOutWithTheBorderAreKeptAsChanges)
{
    // Bars read as "l" on a column of bars go, and so does a line of letters the reading
    // took for a rule; border characters are separators and no change.
    const BorderText b = BorderText::strip({
        termLine({"|", "Code", "|"}, {10, 26, 66}, 0),
        termLine({"l", "INV-7", "|"}, {10, 26, 66}, 20),
        termLine({"|", "Qty", "|"}, {10, 26, 66}, 40),
        termLine({"=-=-=-=", "ab", "-=-=-=-"}, {10, 40, 58}, 60),
    });
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(b.lines[1].text, "INV-7");
    ASSERT_EQ(b.dropped.size(), 2u);
    EXPECT_EQ(b.dropped[0].y, 60);
    EXPECT_EQ(b.dropped[1].y, 20);
}

TEST(BorderText, DottedLeadersAreFillerOfTheirRowNeverARule)
{
    const BorderText b = BorderText::strip({
        termLine({"Item", "..............", "12"}, {10, 50, 170}, 0),
        termLine({"Total", "...............", "120"}, {10, 50, 170}, 20),
        termLine({"Croissant......................"}, {10}, 40),
        termLine({"...................."}, {10}, 60),
    });
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(b.lines[0].text, "Item .............. 12");
    EXPECT_EQ(b.horizontal.size(), 1u);  // a line of dots alone is a dotted rule
    EXPECT_TRUE(b.dropped.empty());
}

// A price list drawn by a browser (tools/fixtures/make_dash_tables.py): every row keeps
// its item, the one whose leader the reading glued to the word included.
TEST(ScreenTableRecognizer, DottedLeadersKeepTheirRows)
{
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(ScreenFixtures::lines("dotted-leaders"),
                                                                ScreenFixtures::image("dotted-leaders"), notes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows, 6);
    ASSERT_EQ(t->cols, 2);
    const auto g = t->grid();
    EXPECT_EQ(g[5][0].rfind("Croissant", 0), 0u);
    EXPECT_EQ(g[5][1], "1.80");
}

// A stretch of a cell's underline read as "|" is as wide as a word: no bar of a column.
TEST(BorderText, BarWiderThanTallIsNoColumnBar)
{
    const BorderText b = BorderText::strip({
        line({word("Benzene", 10, 0, 56, 12), word("|", 80, 0, 100, 12), word("1000", 200, 0, 32, 12)}),
        line({word("Toluene", 10, 20, 56, 12), word("|", 186, 20, 3, 12), word("50", 200, 20, 16, 12)}),
    });
    ASSERT_EQ(b.vertical.size(), 1u);
    EXPECT_NEAR(b.vertical[0].x, 187.5, 0.1);
}

TEST(ScreenChrome, LettersAndRowNumbersOutTableColumnsKept)
{
    EXPECT_TRUE(ScreenChrome::columnLetters({"", "A", "B", "", "D"}));
    EXPECT_FALSE(ScreenChrome::columnLetters({"A", "C"}));
    EXPECT_FALSE(ScreenChrome::columnLetters({"Name", "Qty"}));
    // Small header letters misread: one in lower case, one lost among three good ones.
    EXPECT_TRUE(ScreenChrome::columnLetters({"A", "B", "c", "D"}));
    EXPECT_TRUE(ScreenChrome::columnLetters({"A", "|", "C", "D"}));
    EXPECT_FALSE(ScreenChrome::columnLetters({"A", "|", "C"}));
    // "C" read as "Cc" names column CC by itself; a header of short words is no letter bar.
    EXPECT_TRUE(ScreenChrome::columnLetters({"A", "B", "Cc", "D", "E"}));
    EXPECT_FALSE(ScreenChrome::columnLetters({"ID", "Qty", "Tax"}));
    EXPECT_FALSE(ScreenChrome::columnLetters({"A", "B", "Name"}));
    // Abbreviated headers of a two-column table: their letters happen to follow each other.
    EXPECT_FALSE(ScreenChrome::columnLetters({"No.", "P/L"}));
    EXPECT_TRUE(ScreenChrome::rowNumbers({"", "1", "2", "3"}));
    EXPECT_FALSE(ScreenChrome::rowNumbers({"1", "2", "4"}));
    // Row numbers misread by the grid beside them; a header text is never one.
    EXPECT_TRUE(ScreenChrome::rowNumbers({"", "TỈ", "2", "3", "4", "5", "6", "7 —", "8"}));
    EXPECT_FALSE(ScreenChrome::rowNumbers({"", "TỈ", "2", "x", "4", "5"}));
    EXPECT_FALSE(ScreenChrome::rowNumbers({"No.", "1", "2", "3", "4"}));
    EXPECT_FALSE(ScreenChrome::rowNumbers({"", "TT", "1", "2", "3", "4"}));
    // The first number doubled with a stroke counts only where the numbers under it go on from it.
    EXPECT_TRUE(ScreenChrome::rowNumbers({"l1", "2", "3", "4"}));
    EXPECT_TRUE(ScreenChrome::rowNumbers({"4|", "5", "6"}));
    EXPECT_FALSE(ScreenChrome::rowNumbers({"l1", "1", "2", "3"}));
    EXPECT_FALSE(ScreenChrome::rowNumbers({"Id", "1", "2", "3"}));

    auto table = [](std::vector<std::vector<std::string>> grid) {
        Table t;
        t.rows = static_cast<int>(grid.size());
        t.cols = static_cast<int>(grid[0].size());
        for (int r = 0; r < t.rows; ++r)
            for (int c = 0; c < t.cols; ++c)
                if (!grid[r][c].empty())
                    t.cells.push_back({r, c, 1, 1, grid[r][c]});
        return t;
    };
    std::vector<std::string> notes;
    Table sheet = table({{"A", "B"}, {"1", "Name"}, {"2", "Anna"}, {"3", "Paul"}});
    ScreenChrome::remove(sheet, notes);
    // The letters go first, then the numbers beside the rows.
    EXPECT_EQ(sheet.grid(), (std::vector<std::vector<std::string>>{{"Name"}, {"Anna"}, {"Paul"}}));

    Table numbered = table({{"#", "Name v"}, {"1", "Anna"}, {"2", "Paul"}});
    ScreenChrome::remove(numbered, notes);
    EXPECT_EQ(numbered.grid(), (std::vector<std::vector<std::string>>{{"#", "Name v"}, {"1", "Anna"}, {"2", "Paul"}}));

    // Lines numbered from the top with no letter bar above: a table without a header row.
    Table headless = table({{"1", "Toner"}, {"2", "Paper"}, {"3", "Stand"}});
    Table framed = headless;
    ScreenChrome::remove(headless, notes);
    EXPECT_EQ(headless.cols, 2);
    // Drawn as a sheet's row-number column, the same numbers are chrome.
    ScreenChrome::remove(framed, notes, true);
    EXPECT_EQ(framed.cols, 1);

    // Under the corner before column "A" stand the row numbers, however misread.
    Table cornered = table({{"", "A", "B"}, {"1", "Line", "Name"}, {"L7]", "1", "Sam"}, {"Bi", "2", "Oscar"}, {"fs", "3", "Liam"}});
    ScreenChrome::remove(cornered, notes);
    EXPECT_EQ(cornered.grid(), (std::vector<std::vector<std::string>>{
                                   {"Line", "Name"}, {"1", "Sam"}, {"2", "Oscar"}, {"3", "Liam"}}));
    // Drawn with no column lines and no sheet frame, letters over the corner name the
    // table's own columns, and the numbers under the corner are its own: all stay.
    Table lettered = table({{"", "A", "B"}, {"1", "1", "0"}, {"2", "0", "0"}, {"3", "0", "1"}});
    const Table printed = lettered;
    ScreenChrome::remove(lettered, notes, false, false);
    EXPECT_EQ(lettered.grid(), printed.grid());
    // Letters from "C" on: the empty first place may be column "B" unread, no corner.
    Table scrolled = table({{"", "C", "D"}, {"Id", "Line", "Name"}, {"x7", "1", "Sam"}, {"k2", "2", "Oscar"}});
    ScreenChrome::remove(scrolled, notes);
    EXPECT_EQ(scrolled.cols, 3);
    EXPECT_EQ(ScreenChrome::letterOffset({"", "A", "B"}), 0);
    EXPECT_EQ(ScreenChrome::letterOffset({"C", "D"}), 3);
    EXPECT_EQ(ScreenChrome::letterOffset({"Name", "Qty"}), std::nullopt);

    // Years one a row under an empty corner label the rows of a printed table; a widget's
    // row header beside it would show its first rows.
    Table years = table({{"", "Q1", "Q2"}, {"2004", "34.7", "36.2"}, {"2005", "58.1", "63.4"}, {"2006", "74.7", "84.1"}});
    ScreenChrome::remove(years, notes);
    EXPECT_EQ(years.cols, 3);
    Table widget = table({{"", "Q1", "Q2"}, {"1", "34.7", "36.2"}, {"2", "58.1", "63.4"}, {"3", "74.7", "84.1"}});
    ScreenChrome::remove(widget, notes);
    EXPECT_EQ(widget.cols, 2);

    Table sorted = table({{"No.~", "Name"}, {"1", "Anna"}, {"2", "Paul"}});
    ScreenChrome::remove(sorted, notes);
    EXPECT_EQ(sorted.grid()[0][0], "No.");
}

TEST(ScreenTableRecognizer, TerminalBoxTable)
{
    // psql-style: bars between columns, a rule line under the header.
    const std::vector<OCRLine> lines{
        termLine({"Code", "|", "Name", "|", "Total"}, {10, 60, 76, 180, 196}, 10),
        termLine({"-----+-------------+------"}, {10}, 30),
        termLine({"A-1", "|", "Anna", "Berg", "|", "12,00"}, {10, 60, 76, 116, 180, 196}, 50),
        termLine({"B-22", "|", "Paul", "|", "7,50"}, {10, 60, 76, 180, 204}, 70),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, plain(300, 100), notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{
                             {"Code", "Name", "Total"}, {"A-1", "Anna Berg", "12,00"}, {"B-22", "Paul", "7,50"}}));
    EXPECT_FALSE(notes.empty());
}

TEST(ScreenTableRecognizer, BadInputGivesNoTableAndANote)
{
    std::vector<std::string> notes;
    EXPECT_FALSE(ScreenTableRecognizer::build({}, plain(10, 1), notes));
    EXPECT_FALSE(ScreenTableRecognizer::build({termLine({"+----+----+"}, {0}, 0)}, plain(100, 20), notes));
    EXPECT_FALSE(ScreenTableRecognizer::build({termLine({"just", "some", "words"}, {0, 40, 80}, 0)}, Image(), notes));
    EXPECT_FALSE(notes.empty());
}

namespace {

struct Stripe {
    int y, h;
    std::uint8_t grey;
};

Image striped(int w, int h, int x0, int x1, const std::vector<Stripe>& stripes)
{
    Image image = plain(w, h);
    for (const Stripe& s : stripes)
        TestSupport::Canvas::fill(image, x0, s.y, x1 - x0, s.h, s.grey);
    return image;
}

}  // namespace

// Real OCR lines of captures over their backgrounds and rules redrawn.
TEST(ScreenTableRecognizer, CaptionsNotesIconsAndTotalRowsOfRealPages)
{
    std::vector<Stripe> webRules{{82, 68, 250}, {150, 4, 230}};
    for (int y : {222, 292, 362, 432, 502, 572, 644})
        webRules.push_back({y, 2, 230});
    std::vector<Stripe> germanRules{{130, 4, 231}, {480, 4, 231}};
    for (int y : {190, 248, 306, 364, 422, 540})
        germanRules.push_back({y, 2, 231});
    std::vector<Stripe> sortRules{{31, 27, 246}, {58, 2, 222}};
    for (int y = 87; y <= 283; y += 28)
        sortRules.push_back({y, 1, 222});
    const struct {
        const char* fixture;
        Image image;
        int rows, cols;
        std::vector<std::pair<std::pair<int, int>, std::string>> cells;  // row, col, text; row -1 is the last
    } cases[] = {
        // A caption above and three footnotes under the rules; links under the first column.
        {"web-caption-notes",
         striped(1158, 776, 18, 1128, webRules),
         8,
         5,
         {{{0, 0}, "Beleg"}, {{1, 0}, "SKU-90298"}, {{1, 1}, "Schreibtischlampe"}, {{-1, 0}, "Summe"}}},
        // Sort icons beside the header words; a caption above.
        {"web-sort-icons",
         striped(550, 304, 18, 532, sortRules),
         9,
         5,
         {{{0, 1}, "Difference"}, {{0, 3}, "SKU"}, {{0, 4}, "Unit price"}, {{1, 0}, "Carla Diaz"}}},
        // No rule above the header, and right-aligned row numbers start further in than the
        // caption and the notes do: the header's edge is the table's.
        {"web-caption-over-row-numbers",
         striped(865, 650, 24, 840, germanRules),
         8,
         5,
         {{{0, 1}, "Artikel"}, {{0, 4}, "Menge"}, {{6, 1}, "Reinigung"}, {{-1, 2}, "228"}}},
        // The total row under the last stripe is a row of its own.
        {"zebra-total-row",
         striped(633, 332, 12, 612, {{85, 34, 242}, {153, 34, 242}, {221, 34, 242}}),
         8,
         5,
         {{{-1, 0}, "Sum"}, {{6, 0}, "INV-2025-4308"}, {{6, 1}, "Flour"}}},
        // Tabular digits in a proportional font: the phrases stay whole.
        {"proportional-digits", plain(1126, 362), 5, 5, {{{3, 1}, "Coffee beans 1 kg"}, {{1, 2}, "Units sold"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::vector<std::string> notes;
        const std::optional<Table> t = ScreenTableRecognizer::build(ScreenFixtures::lines(c.fixture), c.image, notes);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rows, c.rows);
        EXPECT_EQ(t->cols, c.cols);
        const auto grid = t->grid();
        for (const auto& [at, text] : c.cells) {
            const size_t r = at.first < 0 ? grid.size() - 1 : static_cast<size_t>(at.first);
            ASSERT_LT(r, grid.size());
            ASSERT_LT(static_cast<size_t>(at.second), grid[r].size());
            EXPECT_EQ(grid[r][static_cast<size_t>(at.second)], text) << "row " << r << " col " << at.second;
        }
    }
}

// A note under the last rule set out left of the table, its "Source:" a wide blank before
// its text, is no row; a caption-like line at the table's own edge inside the rules stays.
TEST(ScreenTableRecognizer, NoteSetOutUnderTheLastRuleStaysOut)
{
    const Image image = striped(400, 150, 30, 380, {{10, 1, 120}, {40, 1, 120}, {70, 1, 120}, {100, 1, 120}});
    const std::vector<OCRLine> lines{
        line({word("Name", 40, 20, 40, 12)}), line({word("Qty", 250, 20, 30, 12)}),
        line({word("Anna", 40, 50, 40, 12)}), line({word("3", 250, 50, 10, 12)}),
        line({word("Paul", 40, 80, 40, 12)}), line({word("4", 250, 80, 10, 12)}),
        line({word("Source:", 5, 115, 60, 12), word("Finance", 110, 115, 60, 12), word("office", 175, 115, 50, 12)}),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"Name", "Qty"}, {"Anna", "3"}, {"Paul", "4"}}));
}

// Real captures with their OCR lines: the image's own lines decide the columns.
TEST(ScreenTableRecognizer, SpreadsheetChromeOfRealCaptures)
{
    const struct {
        const char* fixture;
        int rows, cols;
        std::vector<std::pair<std::pair<int, int>, std::string>> cells;
    } cases[] = {
        // The row numbers' grey column ends in a dark line that the header text touches;
        // the column letters come back with a lower-case "c".
        {"sheet-row-numbers", 3, 5, {{{0, 0}, "Item"}, {{1, 0}, "Greentea"}, {{2, 0}, "Printer paper A4"}, {{0, 4}, "Invoice date"}}},
        // No grid: right-aligned numbers one blank before left-aligned names, and white
        // header text on a blue bar whose broken fill looks like ruling lines between letters.
        // Zoomed out, rows sit close: "1" after "1" and the strokes of right-aligned digits
        // stack with the grid between the rows into what looks like column lines.
        {"sheet-zoomed-out", 8, 4, {{{0, 0}, "Shipped"}, {{0, 3}, "Qty"}, {{2, 1}, "HDMI adapter"}, {{6, 3}, "232"}}},
        // No grid: the line numbers right-aligned one blank before the cities; the sections
        // of the column-letter bar show where each column ends.
        {"sheet-no-grid", 10, 5, {{{0, 0}, "Line"}, {{1, 0}, "1"}, {{1, 1}, "Tucson"}, {{4, 1}, "New York"}, {{9, 4}, "51"}}},
        {"sheet-touching-columns", 5, 6, {{{0, 0}, "No."}, {{0, 1}, "City"}, {{0, 2}, "Visitors"}, {{1, 0}, "1"}, {{1, 1}, "Miami"}, {{4, 1}, "Cleveland"}, {{3, 0}, "10"}}},
        // Grey, bordered row-number sections (the X11 look, zoomed in) read as marks; they
        // stand under the letter bar's corner. The column "Line" numbers rows of its own.
        // Captured from Calc, the first 190 pixel rows; lines from
        // `vozudozev-extract --engine document --ocr-lines`.
        {"sheet-row-numbers-misread", 4, 4, {{{0, 0}, "Line"}, {{1, 0}, "1"}, {{1, 1}, "Sam Turner"}, {{3, 3}, "2023-09-21"}}},
        // No grid: amounts of one width ("¥909") one blank before left-aligned dates; the
        // header "Cost Due date" shows the same edge. The first 120 pixel rows of a capture.
        {"sheet-fixed-width-amounts", 5, 6, {{{0, 2}, "Cost"}, {{0, 3}, "Due date"}, {{1, 3}, "09/16/2024"}, {{4, 3}, "04/09/2024"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const Image image =
            ScreenFixtures::image(c.fixture);
        std::vector<std::string> notes;
        const std::optional<Table> t = ScreenTableRecognizer::build(ScreenFixtures::lines(c.fixture), image, notes);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rows, c.rows);
        EXPECT_EQ(t->cols, c.cols);
        const auto grid = t->grid();
        for (const auto& [at, text] : c.cells)
            EXPECT_EQ(grid.at(static_cast<size_t>(at.first)).at(static_cast<size_t>(at.second)), text);
    }
}

// Two right-aligned columns a little over a word space apart ("177.000 ₫" and "-21,84%"),
// under a header whose "Tỷ" stacks a mark over its capital and a descender under it: the
// gap between the columns is measured against the words' height, not the swollen line's.
// A rendered page (gen.py seed 9212); lines from `vozudozev-extract --engine document --ocr-lines`.
TEST(ScreenTableRecognizer, CloseColumnsUnderAHeaderWithStackedMarks)
{
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(
        ScreenFixtures::lines("marked-header-close-columns"), ScreenFixtures::image("marked-header-close-columns"), notes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->cols, 4);
    const auto grid = t->grid();
    EXPECT_EQ(grid[0][2], "Thành tiền");
    EXPECT_EQ(grid[0][3], "Tỷ lệ");
    EXPECT_EQ(grid[1][3], "-21,84%");
    EXPECT_EQ(grid[3][3], "-8,92%");
}

TEST(ScreenTableRecognizer, TitleAboveTheGridStaysOut)
{
    // A title over a 4-column grid, its words a word space apart; the vertical line at x 150
    // cuts it when the grid is ruled.
    const std::vector<std::vector<std::string>> grid{
        {"Region", "Q1", "Q2", "Q3"}, {"North", "120", "135", "150"}, {"South", "98", "102", "110"}, {"East", "77", "81", "95"}};
    auto linesWith = [&](const OCRLine& first) {
        std::vector<OCRLine> lines{first};
        for (size_t r = 0; r < grid.size(); ++r) {
            std::vector<OCRWord> ws;
            for (size_t c = 0; c < grid[r].size(); ++c)
                ws.push_back(word(grid[r][c], 48 + 110.0 * static_cast<double>(c), 80 + 36.0 * static_cast<double>(r),
                                  9.0 * static_cast<double>(grid[r][c].size()), 15));
            lines.push_back(line(ws));
        }
        return lines;
    };
    const OCRLine title = line({word("Quarterly", 40, 24, 106, 19), word("sales", 156, 24, 47, 19),
                                word("by", 209, 24, 22, 19), word("region", 237, 24, 64, 19)});
    Image ruled = plain(520, 240);
    for (int y = 70; y <= 214; y += 36)
        TestSupport::Canvas::fill(ruled, 40, y, 441, 1);
    for (int x = 40; x <= 480; x += 110)
        TestSupport::Canvas::fill(ruled, x, 70, 1, 145);
    const struct {
        const char* name;
        OCRLine first;
        Image image;
        std::string firstCell;
        int rows;
    } cases[] = {
        {"plain", title, plain(520, 240), "Region", 4},
        {"ruled", title, ruled, "Region", 4},
        // A short label over the first column is a row of the table.
        {"label over the first column", line({word("Area", 48, 44, 36, 15)}), plain(520, 240), "Area", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> notes;
        const std::optional<Table> t = ScreenTableRecognizer::build(linesWith(c.first), c.image, notes);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rows, c.rows);
        EXPECT_EQ(t->cols, 4);
        EXPECT_EQ(t->grid()[0][0], c.firstCell);
        EXPECT_EQ(t->grid().back(), grid.back());
    }
}

// A header of two labels only a word space apart (a bold "Directory Description" over a
// list of names and their descriptions): the second label starts where the second column's
// text starts and no word runs across that start, so it is the header, parted into its
// labels, and no title.
TEST(ScreenTableRecognizer, HeaderLabelsAWordSpaceApartAreTheHeader)
{
    const std::vector<std::vector<std::string>> body{
        {"cache", "Application cache data"}, {"lib", "Variable state information"}, {"lock", "Lock files"},
        {"log", "Log files and directories"}, {"run", "Data relevant to running processes"}};
    std::vector<OCRLine> lines{line({word("Directory", 14, 16, 130, 24), word("Description", 153, 16, 158, 24)})};
    for (size_t r = 0; r < body.size(); ++r) {
        const double y = 62 + 44.0 * static_cast<double>(r);
        lines.push_back(line({word(body[r][0], 14, y, 12.0 * static_cast<double>(body[r][0].size()), 22),
                              word(body[r][1], 153, y, 12.0 * static_cast<double>(body[r][1].size()), 22)}));
    }
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, plain(700, 300), notes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows, 6);
    ASSERT_EQ(t->cols, 2);
    EXPECT_EQ(t->grid()[0], (std::vector<std::string>{"Directory", "Description"}));
    EXPECT_EQ(t->grid()[5], body.back());
}

TEST(ScreenTableRecognizer, HeaderRowSetAWordSpaceApartStaysTheFirstRow)
{
    // Bold labels one word space apart read as one phrase over a borderless two-column
    // table; each label starts where its column's text starts, so it is the header.
    const std::vector<std::pair<std::string, std::string>> body{
        {"cache", "Application cache data"}, {"lib", "Variable state information"},
        {"lock", "Lock files"},              {"log", "Log files and directories"},
        {"spool", "Application spool data"}, {"tmp", "Temporary files"}};
    const struct {
        const char* name;
        OCRLine first;
        int rows;
        std::vector<std::string> firstRow;
    } cases[] = {
        {"header over both columns", line({word("Directory", 14, 20, 84, 15), word("Description", 104, 20, 96, 15)}), 7,
         {"Directory", "Description"}},
        {"title over both columns", line({word("Variable", 14, 20, 70, 15), word("data", 90, 20, 36, 15),
                                          word("directories", 132, 20, 90, 15)}),
         6, {"cache", "Application cache data"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OCRLine> lines{c.first};
        for (size_t r = 0; r < body.size(); ++r) {
            const double y = 48 + 28.0 * static_cast<double>(r);
            std::vector<OCRWord> ws{word(body[r].first, 14, y, 9.0 * static_cast<double>(body[r].first.size()), 15)};
            double x = 104;
            std::string rest = body[r].second;
            for (size_t at = 0; at != std::string::npos;) {
                const size_t space = rest.find(' ', at);
                const std::string w = rest.substr(at, space == std::string::npos ? space : space - at);
                ws.push_back(word(w, x, y, 8.0 * static_cast<double>(w.size()), 15));
                x += 8.0 * static_cast<double>(w.size()) + 5;
                at = space == std::string::npos ? space : space + 1;
            }
            lines.push_back(line(ws));
        }
        std::vector<std::string> notes;
        const std::optional<Table> t = ScreenTableRecognizer::build(lines, plain(320, 240), notes);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rows, c.rows);
        ASSERT_EQ(t->cols, 2);
        EXPECT_EQ(t->grid()[0], c.firstRow);
    }
}

// A centred caption over a framed grid and a legend of two phrases under it lie where the
// frame's column rules stop: no rows. A last row the column rules run on beside, with no
// rule under it, stays.
TEST(ScreenTableRecognizer, CaptionAndLegendOutsideAFrameStayOut)
{
    const std::vector<std::vector<std::string>> grid{
        {"Country", "1996", "1993"}, {"Austria", "59", "54"}, {"Belgium", "62", "60"}, {"Denmark", "59", "54"}};
    std::vector<OCRLine> lines{line({word("Table", 140, 8, 40, 12), word("7.4:", 186, 8, 28, 12),
                                     word("Concentration", 220, 8, 100, 12)})};
    for (size_t r = 0; r < grid.size(); ++r) {
        std::vector<OCRWord> ws;
        for (size_t c = 0; c < grid[r].size(); ++c)
            ws.push_back(word(grid[r][c], 48 + 140.0 * static_cast<double>(c), 38 + 30.0 * static_cast<double>(r),
                              9.0 * static_cast<double>(grid[r][c].size()), 12));
        lines.push_back(line(ws));
    }
    const OCRLine legend = line({word("(:)", 48, 160, 16, 12), word("Not", 120, 160, 26, 12), word("available.", 150, 160, 70, 12)});
    lines.push_back(legend);
    // Row rules at y 30..bottom; column rules from y 30 down to columnsTo.
    const auto framed = [](int bottom, int columnsTo) {
        Image image = plain(480, 190);
        for (int y = 30; y <= bottom; y += 30)
            TestSupport::Canvas::fill(image, 40, y, 421, 1);
        for (int x = 40; x <= 460; x += 140)
            TestSupport::Canvas::fill(image, x, 30, 1, columnsTo - 30 + 1);
        return image;
    };
    const struct {
        const char* name;
        Image image;
        int rows;
    } cases[] = {
        {"framed: caption and legend out", framed(150, 150), 4},
        {"column rules beside the last line: it is a row", framed(120, 180), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> notes;
        const std::optional<Table> t = ScreenTableRecognizer::build(lines, c.image, notes);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rows, c.rows);
        EXPECT_EQ(t->grid()[0][0], "Country");
    }
}

// A shaded cell's word boxed with its shading stands taller than the numbers beside it; the
// edge where the shading ends runs through that word, just under the numbers: no row parts
// there.
TEST(ScreenTableRecognizer, AShadingEdgeThroughOneTallWordPartsNoRow)
{
    Image image = plain(400, 130);
    TestSupport::Canvas::fill(image, 0, 0, 400, 56, 225);
    const std::vector<OCRLine> lines{
        line({word("Item", 20, 8, 36, 10)}), line({word("Quite", 200, 8, 40, 10)}), line({word("Not", 300, 8, 30, 10)}),
        line({word("Count", 20, 26, 44, 10)}), line({word("20", 210, 26, 14, 10)}), line({word("56", 310, 26, 14, 10)}),
        line({word("Percentage", 20, 47, 80, 18)}), line({word("4.3%", 200, 48.4, 30, 9.6)}),
        line({word("12.0%", 300, 48.4, 36, 9.6)}),
        line({word("Count", 20, 90, 44, 10)}), line({word("40", 210, 90, 14, 10)}), line({word("28", 310, 90, 14, 10)}),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows, 4);
    EXPECT_EQ(t->grid()[2], (std::vector<std::string>{"Percentage", "4.3%", "12.0%"}));
}

TEST(ScreenTableRecognizer, HeaderSectionLinesPartColumnsThatTouch)
{
    // A number column right-aligned against a text column: one phrase by their gaps alone,
    // parted by the line between the header sections above them.
    Image image = plain(300, 100);
    TestSupport::Canvas::fill(image, 153, 2, 1, 26, 200);
    const std::vector<OCRLine> lines{
        line({word("City", 10, 10, 30, 12), word("People", 110, 10, 40, 12), word("Amount", 156, 10, 56, 12)}),
        line({word("Hue", 10, 40, 30, 12), word("392", 126, 40, 24, 12), word("26.000", 156, 40, 48, 12)}),
        line({word("Vinh", 10, 60, 34, 12), word("21", 134, 60, 16, 12), word("7.000", 156, 60, 40, 12)}),
        line({word("Hanoi", 10, 80, 40, 12), word("1.700", 110, 80, 40, 12), word("12", 156, 80, 16, 12)}),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"City", "People", "Amount"},
                                                                {"Hue", "392", "26.000"},
                                                                {"Vinh", "21", "7.000"},
                                                                {"Hanoi", "1.700", "12"}}));
    // A filled bar is no line, however tall: by the gaps alone the columns stay touching.
    Image bar = plain(300, 100);
    TestSupport::Canvas::fill(bar, 0, 36, 300, 22, 90);
    notes.clear();
    PassSwitches gapsAlone;
    gapsAlone.skip("partFacingEdges");
    gapsAlone.skip("partAlignedNumbers");
    const std::optional<Table> barred = ScreenTableRecognizer::build(lines, bar, notes, gapsAlone);
    ASSERT_TRUE(barred);
    EXPECT_EQ(barred->cols, 2);
    // Their facing edges, the numbers' ends and the text's starts lined up, part them.
    notes.clear();
    const std::optional<Table> faced = ScreenTableRecognizer::build(lines, bar, notes);
    ASSERT_TRUE(faced);
    EXPECT_EQ(faced->grid(), t->grid());
}

TEST(BackgroundBands, DarkBarsOnLightPagesOnly)
{
    Image page = plain(200, 100);
    TestSupport::Canvas::fill(page, 0, 20, 200, 20, 60);  // a dark header bar
    TestSupport::Canvas::fill(page, 0, 70, 200, 3, 0);    // a rule, not a bar
    EXPECT_EQ(BackgroundBands().darkBars(page), (std::vector<std::pair<int, int>>{{20, 40}}));
    // A two-line bar whose rows through bold light text have no dominant grey stays one bar.
    TestSupport::Canvas::fill(page, 0, 40, 200, 20, 60);
    for (int x = 0; x < 200; x += 3) {
        TestSupport::Canvas::fill(page, x, 30, 1, 4, 250);
        TestSupport::Canvas::fill(page, x + 1, 30, 1, 4, 150);
    }
    EXPECT_EQ(BackgroundBands().darkBars(page), (std::vector<std::pair<int, int>>{{20, 60}}));
    Image dark = plain(200, 100, 30);
    TestSupport::Canvas::fill(dark, 0, 20, 200, 20, 0);
    EXPECT_TRUE(BackgroundBands().darkBars(dark).empty());
    EXPECT_TRUE(BackgroundBands().darkBars(plain(4, 1)).empty());
}

// A shaded band across the row has edges; boxes of inline code side by side along a line
// outweigh the page on their pixel rows, yet the page shows between them: no edges.
TEST(BackgroundBands, EdgesOfBandsNotOfPatchesSideBySide)
{
    Image page = plain(200, 100);
    TestSupport::Canvas::fill(page, 0, 20, 200, 20, 230);  // a zebra row
    for (int x : {10, 80, 150})
        TestSupport::Canvas::fill(page, x, 60, 45, 20, 230);  // code boxes, 135 of 200 px
    const BBox extent{0, 0, 200, 100};
    EXPECT_EQ(BackgroundBands().edges(page, extent, 0, 3), (std::vector<double>{20, 40}));
}

TEST(ScreenTableRecognizer, CategoryCellsSpanTheRowsTheirRuleLeavesOpen)
{
    // A ruled page whose row rules stop short of the first column where a category spans.
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(
        ScreenFixtures::lines("ruled-row-spans"),
        ScreenFixtures::image("ruled-row-spans"), notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows, 10);
    std::vector<std::string> first;
    for (const Cell& c : t->cells)
        if (c.col == 0)
            first.push_back(std::to_string(c.row) + ":" + c.text + "/" + std::to_string(c.rowSpan));
    EXPECT_EQ(first, (std::vector<std::string>{"0:Kategorie/1", "1:Bürobedarf/2", "3:Dienstleistungen/2",
                                               "5:Hardware/2", "7:Software/2", "9:Gesamtsumme/1"}));
}

TEST(ScreenTableRecognizer, GroupHeaderStaysWholeOverARuleThatStartsBelowIt)
{
    // A ruled grid whose rule between the two sub-columns (x 195) starts under the group
    // header, where it would run through the header's second word; as the control, the
    // rule runs the full height between the header's words.
    auto build = [](bool fullRule, double yearX) {
        Image image = plain(400, 130);
        for (int x : {10, 130, 260})
            TestSupport::Canvas::fill(image, x, 5, 1, 121);
        TestSupport::Canvas::fill(image, 195, fullRule ? 5 : 40, 1, fullRule ? 121 : 86);
        for (int y : {5, 40, 70, 100, 125})
            TestSupport::Canvas::fill(image, 10, y, 251, 1);
        const std::vector<OCRLine> lines{
            line({word("Item", 20, 15, 30, 12), word("Sales", 147, 15, 45, 12), word("2024", yearX, 15, 30, 12)}),
            line({word("Qty", 140, 48, 25, 12), word("Sum", 205, 48, 25, 12)}),
            line({word("Tea", 20, 78, 25, 12), word("3", 170, 78, 8, 12), word("12", 240, 78, 14, 12)}),
            line({word("Rice", 20, 108, 30, 12), word("5", 170, 108, 8, 12), word("20", 240, 108, 14, 12)}),
        };
        std::vector<std::string> notes;
        return ScreenTableRecognizer::build(lines, image, notes);
    };
    const struct {
        const char* what;
        bool fullRule;
        double yearX;
        std::vector<std::string> header;
    } cases[] = {
        {"the rule would run through the header's second word", false, 186, {"Item", "Sales 2024", ""}},
        {"the rule runs past the header", true, 198, {"Item", "Sales", "2024"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Table> t = build(c.fullRule, c.yearX);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->cols, 3);
        EXPECT_EQ(t->grid()[0], c.header);
        EXPECT_EQ(t->grid().back(), (std::vector<std::string>{"Rice", "5", "20"}));
    }
}

// A report's header of two rows: a group label over a short rule, the stub's label at the
// header's foot. The short rule is no rule under the header, so the stub's label spans the
// header; where a second rule runs across the table, which one ends the header is unknown.
TEST(ScreenTableRecognizer, StubLabelSpansAHeaderWhoseGroupRuleIsShort)
{
    auto build = [](double groupRuleFrom) {
        Image image = plain(420, 140);
        for (int y : {5, 58, 128})
            TestSupport::Canvas::fill(image, 10, y, 391, 1);
        TestSupport::Canvas::fill(image, static_cast<int>(groupRuleFrom), 32, 401 - static_cast<int>(groupRuleFrom), 1);
        const std::vector<OCRLine> lines{
            line({word("Current", 230, 15, 50, 12)}),
            line({word("Mode", 20, 40, 35, 12), word("Read", 150, 40, 32, 12), word("Write", 300, 40, 38, 12)}),
            line({word("Tea", 20, 68, 25, 12), word("3", 170, 68, 8, 12), word("12", 320, 68, 14, 12)}),
            line({word("Rice", 20, 88, 30, 12), word("5", 170, 88, 8, 12), word("20", 320, 88, 14, 12)}),
            line({word("Salt", 20, 108, 28, 12), word("7", 170, 108, 8, 12), word("31", 320, 108, 14, 12)}),
        };
        std::vector<std::string> notes;
        return ScreenTableRecognizer::build(lines, image, notes);
    };
    const struct {
        const char* what;
        double groupRuleFrom;
        int stubSpan;
    } cases[] = {
        {"a short rule under the group label", 110, 2},
        {"a second rule across the table", 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Table> t = build(c.groupRuleFrom);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->cols, 3);
        const auto stub =
            std::find_if(t->cells.begin(), t->cells.end(), [](const Cell& cell) { return cell.text == "Mode"; });
        ASSERT_NE(stub, t->cells.end());
        EXPECT_EQ(stub->row + stub->rowSpan, 2);
        EXPECT_EQ(stub->rowSpan, c.stubSpan);
    }
}

// A right-aligned column's header reaching back over the blank beside its numbers, parted by
// the reading at the wider space before a word of code: the part over no column's text goes
// with the part beside it, not with the header of the column across the blank.
TEST(ScreenTableRecognizer, HeaderPartOverTheBlankGoesWithItsNeighbourNotAcrossTheGap)
{
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(
        ScreenFixtures::lines("report-header-over-blank"),
        striped(611, 275, 13, 591, {{19, 1, 0}, {48, 1, 0}, {261, 1, 0}}), notes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->cols, 5);
    EXPECT_EQ(t->grid()[0][3], "For [A-za-z0-9]");
    EXPECT_EQ(t->grid()[0][4], "Duration relative to md5 hash");
}

// A grid of drawn rules whose descriptions wrap to two or three lines in nearly every row:
// each rule parts rows, the lines between two rules are one row. Where a frame encloses rows
// that fill every column (a body under a header rule, no rules between its rows), they stay
// rows of their own.
TEST(ScreenTableRecognizer, RuledGridCellsOfSeveralLinesStayOneRow)
{
    Image image = plain(400, 260);
    for (int x : {10, 120, 390})
        TestSupport::Canvas::fill(image, x, 10, 1, 241);
    for (int y : {10, 40, 100, 160, 250})
        TestSupport::Canvas::fill(image, 10, y, 381, 1);
    const std::vector<OCRLine> lines{
        line({word("Name", 20, 20, 40, 12)}), line({word("Description", 130, 20, 90, 12)}),
        line({word("alpha", 20, 50, 40, 12)}), line({word("first", 130, 50, 40, 12), word("line", 176, 50, 32, 12)}),
        line({word("runs", 130, 66, 32, 12), word("on", 168, 66, 16, 12)}),
        line({word("beta", 20, 110, 40, 12)}), line({word("second", 130, 110, 50, 12)}),
        line({word("wraps", 130, 126, 40, 12)}), line({word("twice", 130, 142, 40, 12)}),
        line({word("gamma", 20, 170, 48, 12)}), line({word("1", 130, 170, 8, 12)}),
        line({word("delta", 20, 186, 40, 12)}), line({word("2", 130, 186, 8, 12)}),
        line({word("kappa", 20, 202, 48, 12)}), line({word("3", 130, 202, 8, 12)}),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"Name", "Description"},
                                                               {"alpha", "first line runs on"},
                                                               {"beta", "second wraps twice"},
                                                               {"gamma", "1"},
                                                               {"delta", "2"},
                                                               {"kappa", "3"}}));
}

// A cell of code lines between its own rules, beside a first cell spanning its row: the
// lines hold text in the one column, indented or not, and stay one cell.
TEST(ScreenTableRecognizer, RuledGridCodeLinesInOneColumnStayOneCell)
{
    Image image = plain(400, 180);
    for (int x : {10, 120, 390})
        TestSupport::Canvas::fill(image, x, 10, 1, 151);
    for (int y : {10, 40, 70, 130, 160})
        TestSupport::Canvas::fill(image, 10, y, 381, 1);
    const std::vector<OCRLine> lines{
        line({word("Syntax", 20, 20, 48, 12)}), line({word("Description", 130, 20, 90, 12)}),
        line({word("make(a)", 20, 50, 56, 12)}), line({word("Builds", 130, 50, 48, 12), word("one", 184, 50, 24, 12)}),
        line({word("x", 130, 80, 8, 12), word("=", 144, 80, 8, 12), word("make(1,", 158, 80, 56, 12)}),
        line({word("size(2));", 190, 96, 72, 12)}),
        line({word("y", 130, 112, 8, 12), word("=", 144, 112, 8, 12), word("x;", 158, 112, 16, 12)}),
        line({word("copy(b)", 20, 140, 56, 12)}), line({word("Copies", 130, 140, 48, 12)}),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"Syntax", "Description"},
                                                               {"make(a)", "Builds one"},
                                                               {"", "x = make(1, size(2)); y = x;"},
                                                               {"copy(b)", "Copies"}}));
}

// A grid of drawn rules whose second column lists nine names per row, the first cell set at
// the row's middle: every rule parts rows however many lines a cell lists, since no band
// holds most of the table's lines as a body under a frame would.
TEST(ScreenTableRecognizer, RuledGridCellsListingManyLinesStayOneRow)
{
    const int rows = 4;
    const int band = 9 * 16 + 14;
    Image image = plain(400, 50 + rows * band);
    for (int x : {10, 120, 390})
        TestSupport::Canvas::fill(image, x, 10, 1, 31 + rows * band);
    for (int y = 0; y <= rows; ++y)
        TestSupport::Canvas::fill(image, 10, y == 0 ? 10 : 40 + (y - 1) * band, 381, 1);
    TestSupport::Canvas::fill(image, 10, 40 + rows * band, 381, 1);
    const char* names[] = {"alpha", "beta", "gamma", "delta"};
    std::vector<OCRLine> lines{line({word("Name", 20, 20, 40, 12)}), line({word("Calls", 130, 20, 40, 12)})};
    std::vector<std::vector<std::string>> want{{"Name", "Calls"}};
    for (int r = 0; r < rows; ++r) {
        const double top = 40 + r * band + 7;
        lines.push_back(line({word(names[r], 20, top + 4 * 16 + 6, 48, 12)}));
        std::string calls;
        for (int k = 0; k < 9; ++k) {
            const std::string call = std::string(names[r]) + "_" + std::to_string(k) + "()";
            lines.push_back(line({word(call, 130, top + 16 * k, 80, 12)}));
            calls += (k == 0 ? "" : " ") + call;
        }
        want.push_back({names[r], calls});
    }
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), want);
}

// A grid whose frame's rule the reading took for a slanted stroke before a name ("\ glibc")
// and a header whose labels the reading set one word space apart: the stroke is no column
// of its own nor part of the name, its cell flagged; the labels part where the other rows'
// columns start.
TEST(ScreenTableRecognizer, RuleInkReadAsAStrokeIsNoColumnAndRunTogetherLabelsPart)
{
    Image image = plain(400, 130);
    for (int x : {10, 150, 390})
        TestSupport::Canvas::fill(image, x, 10, 1, 111);
    for (int y : {10, 40, 70, 100, 120})
        TestSupport::Canvas::fill(image, 10, y, 381, 1);
    const std::vector<OCRLine> lines{
        line({word("package", 20, 20, 56, 12)}), line({word("size", 160, 20, 32, 12)}),
        line({word("\\", 9, 50, 3, 12), word("glibc", 14, 50, 40, 12)}), line({word("3447", 160, 50, 32, 12)}),
        line({word("libc6", 20, 80, 40, 12)}), line({word("12977", 160, 80, 40, 12)}),
        line({word("nss", 20, 104, 24, 12)}), line({word("141", 160, 104, 24, 12)}),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{
                             {"package", "size"}, {"glibc", "3447"}, {"libc6", "12977"}, {"nss", "141"}}));
    for (const Cell& c : t->cells)
        if (c.col == 0) {
            EXPECT_EQ(c.confidence.value_or(1) <= 0.3, c.row == 1) << c.text;
        }

    // No rules: columns from the blanks the rows share, the header one phrase over them.
    std::vector<OCRLine> header{
        line({word("mode", 10, 10, 36, 12)}),
        line({word("normal", 100, 10, 47, 12), word("refresh", 151, 10, 44, 12), word("heart-beat", 216, 10, 65, 12),
              word("refresh", 285, 10, 44, 12)}),
    };
    for (int r = 1; r <= 5; ++r) {
        const double y = 10 + 30 * r;
        header.push_back(line({word(r % 2 ? "no" : "yes", 10, y, r % 2 ? 14 : 21, 12)}));
        header.push_back(line({word(r % 2 ? "yes" : "no", 100, y, r % 2 ? 21 : 14, 12)}));
        header.push_back(line({word("no", 216, y, 14, 12)}));
    }
    const std::optional<Table> parted = ScreenTableRecognizer::build(header, plain(400, 200), notes);
    ASSERT_TRUE(parted);
    const auto labels = parted->grid();
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels.front(), (std::vector<std::string>{"mode", "normal refresh", "heart-beat refresh"}));
    EXPECT_EQ(labels.back(), (std::vector<std::string>{"no", "yes", "no"}));
}

// A framed list of labels and values whose labels are links: their underlines, as long as a
// short rule, part no rows.
TEST(ScreenTableRecognizer, LinkUnderlinesUnderLabelsAreNoRowRules)
{
    Image image = plain(420, 170);
    for (int y : {10, 160})
        TestSupport::Canvas::fill(image, 10, y, 400, 1);
    const std::vector<std::pair<std::string, double>> labels{
        {"Description:", 100}, {"Status:", 50}, {"Module Identifier:", 140}, {"Source File:", 90}};
    const std::vector<std::string> values{"cache provider", "Extension", "cache_module", "mod_cache.c"};
    std::vector<OCRLine> lines;
    const auto letters = [&](int x, int y, int w) {
        for (int k = x; k + 2 <= x + w; k += 7)
            TestSupport::Canvas::fill(image, k, y + 1, 2, 9);
    };
    for (size_t r = 0; r < labels.size(); ++r) {
        const int y = 25 + 35 * static_cast<int>(r);
        const int labelWidth = static_cast<int>(labels[r].second);
        const int valueWidth = 9 * static_cast<int>(values[r].size());
        letters(20, y, labelWidth);
        TestSupport::Canvas::fill(image, 20, y + 11, labelWidth, 1);
        letters(200, y, valueWidth);
        lines.push_back(line({word(labels[r].first, 20, y, labelWidth, 13)}));
        lines.push_back(line({word(values[r], 200, y, valueWidth, 13)}));
    }
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows, 4);
    EXPECT_EQ(t->cols, 2);
}

// Links filling the cells of a ruled grid, two lines to a cell: their underlines skip the
// descenders, stopping short under a last "g" or broken under a "p". Each piece stands under
// the words over it, so no piece parts the row.
TEST(ScreenTableRecognizer, LinkUnderlinesBrokenAtDescendersAreNoRowRules)
{
    Image image = plain(400, 200);
    for (int y : {10, 60, 130, 190})
        TestSupport::Canvas::fill(image, 10, y, 381, 1);
    for (int x : {10, 200, 390})
        TestSupport::Canvas::fill(image, x, 10, 1, 181);
    const auto letters = [&](int x, int y, int w) {
        for (int k = x; k + 2 <= x + w; k += 7)
            TestSupport::Canvas::fill(image, k, y + 1, 2, 9);
    };
    const struct {
        const char* text;
        int x, y, w;
    } words[] = {{"Name", 20, 28, 40},      {"Links", 210, 28, 45},  {"Dialog", 20, 70, 90},  {"PopupMenu", 210, 70, 120},
                 {"Control", 20, 100, 63}, {"Menu", 210, 100, 36}, {"Form", 20, 150, 36},    {"Timer", 210, 150, 45}};
    std::vector<OCRLine> lines;
    for (const auto& w : words) {
        letters(w.x, w.y, w.w);
        lines.push_back(line({word(w.text, w.x, w.y, w.w, 12)}));
    }
    TestSupport::Canvas::fill(image, 20, 83, 75, 1);   // stops under the "g"
    TestSupport::Canvas::fill(image, 210, 83, 40, 1);  // broken under the "p"
    TestSupport::Canvas::fill(image, 258, 83, 72, 1);
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows, 3);
    ASSERT_EQ(t->cols, 2);
    EXPECT_EQ(t->grid()[2], (std::vector<std::string>{"Form", "Timer"}));
}

// A booktabs table of small serif text: top, middle and bottom rules only, the body's rows
// between the last two. The letters' feet of a body row line up into a run as long as a
// short rule, across the lower half of its words; taken for a rule, it left the rows under
// it one band and joined them.
TEST(ScreenTableRecognizer, LettersFeetUnderARowAreNoRuleOfABooktabsBody)
{
    Image image = plain(220, 80);
    for (int y : {5, 22, 75})
        TestSupport::Canvas::fill(image, 10, y, 200, 1);
    for (int x = 15; x < 190; x += 5)
        if (x < 80 || x >= 100)
            TestSupport::Canvas::fill(image, x, 35, 2, 1);
    const std::vector<OCRLine> lines{
        line({word("Method", 15, 9, 40, 10), word("AUC", 100, 9, 25, 10), word("MAE", 160, 9, 25, 10)}),
        line({word("Naive", 15, 27, 30, 10), word("Bayes", 48, 27, 30, 10), word("16.0", 100, 27, 25, 10),
              word("56.5", 160, 27, 25, 10)}),
        line({word("Ours", 15, 42, 28, 10), word("29.80", 100, 42, 30, 10), word("27.3", 160, 42, 25, 10)}),
        line({word("CNN", 15, 57, 25, 10), word("26.26", 100, 57, 30, 10), word("91.4", 160, 57, 25, 10)}),
    };
    // The letters' stems, the feet standing under them.
    for (const OCRLine& l : lines)
        for (const OCRWord& w : l.words)
            for (int x = static_cast<int>(w.bbox.x); x < static_cast<int>(w.bbox.maxX()); x += 4)
                TestSupport::Canvas::fill(image, x, static_cast<int>(w.bbox.y) + 1, 1, 7);
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"Method", "AUC", "MAE"},
                                                               {"Naive Bayes", "16.0", "56.5"},
                                                               {"Ours", "29.80", "27.3"},
                                                               {"CNN", "26.26", "91.4"}}));
}

// Rules drawn between rows and between groups of columns only (a report's stub, then two
// columns under one rule): the blanks the rows share inside a group part columns too, also
// where the reading took the rules for bars of the text (a printed page's thin rules).
TEST(ScreenTableRecognizer, BlanksBetweenColumnRulesPartColumnsWithTextOnBothSides)
{
    Image image = plain(420, 140);
    for (int x : {10, 130, 410})
        TestSupport::Canvas::fill(image, x, 10, 1, 121);
    for (int y : {10, 42, 66, 86, 106, 130})
        TestSupport::Canvas::fill(image, 10, y, 401, 1);
    for (const bool barsRead : {false, true}) {
        SCOPED_TRACE(barsRead ? "rules read as bars too" : "rules only");
        auto row = [&](std::vector<OCRWord> words, double y) {
            if (barsRead)
                words.insert(words.begin(), word("|", 129, y - 2, 3, 16));
            return line(words);
        };
        const std::vector<OCRLine> lines{
            line({word("Region", 60, 20, 56, 12)}),
            row({word("Count", 150, 20, 48, 12), word("Share", 300, 20, 48, 12)}, 20),
            line({word("North", 20, 50, 48, 12)}), row({word("52", 150, 50, 16, 12), word("52%", 300, 50, 30, 12)}, 50),
            line({word("South", 20, 70, 48, 12)}), row({word("28", 150, 70, 16, 12), word("28%", 300, 70, 30, 12)}, 70),
            line({word("East", 20, 90, 40, 12)}), row({word("11", 150, 90, 16, 12), word("11%", 300, 90, 30, 12)}, 90),
            line({word("West", 20, 110, 40, 12)}), row({word("9", 150, 110, 8, 12), word("9%", 300, 110, 20, 12)}, 110),
        };
        std::vector<std::string> notes;
        const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"Region", "Count", "Share"},
                                                                   {"North", "52", "52%"},
                                                                   {"South", "28", "28%"},
                                                                   {"East", "11", "11%"},
                                                                   {"West", "9", "9%"}}));
    }
}

// A table of operators: "=", "*" or "+" between two words is text, not a header's sort icon, and the
// "|" of "a | b" read on two of the rows is an operator, not a column's border; taken out
// of the text as border characters are, it leaves its cell flagged.
TEST(ScreenTableRecognizer, SignsBetweenWordsStayTextAndBarsInsidePhrasesPartNoColumns)
{
    const auto row = [](double y, std::vector<std::pair<std::string, double>> left, const std::string& right) {
        std::vector<OCRWord> ws;
        for (const auto& [text, x] : left)
            ws.push_back(word(text, x, y, 8.0 * static_cast<double>(text.size()), 12));
        return std::vector<OCRLine>{line(ws), line({word(right, 200, y, 8.0 * static_cast<double>(right.size()), 12)})};
    };
    std::vector<OCRLine> lines;
    for (const auto& part : {row(10, {{"Operation", 20}}, "Method"), row(30, {{"a", 20}, {"=", 34}, {"b", 48}}, "equals"),
                             row(50, {{"a", 20}, {"|", 36}, {"b", 48}}, "or"), row(70, {{"a", 20}, {"-", 34}, {"b", 48}}, "minus"),
                             row(90, {{"a", 20}, {"|", 36}, {"|", 42}, {"b", 54}}, "orelse"),
                             row(110, {{"a", 20}, {"*", 34}, {"b", 48}}, "times"),
                             row(130, {{"a", 20}, {"+", 34}, {"b", 48}}, "plus")})
        lines.insert(lines.end(), part.begin(), part.end());
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, plain(300, 160), notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cols, 2);
    const auto grid = t->grid();
    ASSERT_EQ(grid.size(), 7u);
    EXPECT_EQ(grid[1], (std::vector<std::string>{"a = b", "equals"}));
    EXPECT_EQ(grid[5], (std::vector<std::string>{"a * b", "times"}));
    // A lone "+" between words is a sum's sign, not a box table's junction.
    EXPECT_EQ(grid[6], (std::vector<std::string>{"a + b", "plus"}));
    // The bars were taken out of "a | b": its cell is flagged, the others are not.
    for (const Cell& c : t->cells)
        if (c.col == 0 && c.row >= 1) {
            EXPECT_EQ(c.confidence.value_or(1) <= 0.3, c.row == 2 || c.row == 4) << c.text;
        }
}

// Right-aligned keywords one word space before their names: each line reads as one phrase,
// yet the blank every line leaves there, edges lined up either side, parts two columns.
TEST(ScreenTableRecognizer, ColumnsCloserThanAPhraseGapPartedWhereTheirEdgesLineUp)
{
    const std::vector<OCRLine> lines{
        line({word("struct", 18, 10, 47, 12), word("ScrolledWindow", 70, 10, 130, 12)}),
        line({word("struct", 18, 30, 47, 12), word("ScrolledWindowClass", 70, 30, 165, 12)}),
        line({word("enum", 27, 50, 38, 12), word("PolicyType", 70, 50, 85, 12)}),
        line({word("enum", 27, 70, 38, 12), word("CornerType", 70, 70, 90, 12)}),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, plain(256, 100), notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"struct", "ScrolledWindow"},
                                                               {"struct", "ScrolledWindowClass"},
                                                               {"enum", "PolicyType"},
                                                               {"enum", "CornerType"}}));
}

// A booktabs table of two body rows under a title (an AJP packet layout, report css at 1.5x):
// the length field's cell spans the columns of bytes 2 and 3, so no row leaves the blank
// between them but the row of byte numbers, whose blank there is five text heights wide.
TEST(ScreenTableRecognizer, FewRowsWithACellOverTwoColumnsKeepBothColumns)
{
    Image image = plain(560, 175);
    TestSupport::Canvas::fill(image, 25, 20, 510, 2);
    TestSupport::Canvas::fill(image, 25, 65, 510, 1);
    TestSupport::Canvas::fill(image, 25, 148, 510, 2);
    const auto letters = [&](double x, int y, double w) {
        for (int k = static_cast<int>(x); k + 2 <= static_cast<int>(x + w); k += 6)
            TestSupport::Canvas::fill(image, k, y + 2, 3, 11);
    };
    const std::vector<std::pair<std::string, double>> bytes{{"Byte", 45},  {"0", 159},   {"1", 211},
                                                            {"2", 261},    {"3", 350},   {"4...(n+3)", 437}};
    const std::vector<double> byteWidths{39, 9, 6, 9, 8, 75};
    std::vector<OCRLine> lines{line({word("Packet", 44, 32, 60, 18), word("Format", 109, 32, 68, 18),
                                     word("(Container->Server)", 183, 32, 183, 18)})};
    letters(44, 32, 322);
    for (size_t i = 0; i < bytes.size(); ++i) {
        lines.push_back(line({word(bytes[i].first, bytes[i].second, 76, byteWidths[i], 15)}));
        letters(bytes[i].second, 76, byteWidths[i]);
    }
    for (const auto& [text, x, w] : std::vector<std::tuple<std::string, double, double>>{
             {"Contents", 44, 77}, {"A", 159, 14}, {"B", 211, 12}, {"Data", 437, 41}}) {
        lines.push_back(line({word(text, x, 116, w, 15)}));
        letters(x, 116, w);
    }
    lines.push_back(line({word("Data", 261, 116, 41, 15), word("Length", 308, 116, 61, 15), word("(n)", 376, 116, 24, 15)}));
    letters(261, 116, 139);
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->cols, 6);
    EXPECT_EQ(t->grid().back(), (std::vector<std::string>{"Contents", "A", "B", "Data Length (n)", "", "Data"}));
    const auto spanning = std::find_if(t->cells.begin(), t->cells.end(),
                                       [](const Cell& c) { return c.text == "Data Length (n)"; });
    ASSERT_NE(spanning, t->cells.end());
    EXPECT_EQ(spanning->colSpan, 2);
}

// Real recognition of a heat-map table (tools/fixtures/make_tinted_cells.py): small numbers
// on green and pink cells between grey rules, a white first column. Read against the white
// page alone, the rules across the tints were read into the numbers, whole pink cells went
// and the row of 131072 with them.
TEST(ScreenTableRecognizer, NumbersOnTintedCellsReadAsDrawn)
{
    const Image image = ImageLoader::load(VANTREL_SOURCE_DIR "/tests/fixtures/shades/tinted-cells.png");
    const TextOCR ocr{.languages = {"vi-VT", "en-US"}};
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::repaired(ScreenTableRecognizer::read(ocr, image, notes),
                                                                   image, ocr, notes);
    ASSERT_TRUE(t);
    const auto grid = t->grid();
    ASSERT_EQ(grid.size(), 6u);
    EXPECT_EQ(std::vector<std::vector<std::string>>(grid.begin() + 1, grid.end()),
              (std::vector<std::vector<std::string>>{{"512", "1.912", "1.318", "0.744", "0.561", "0.402"},
                                                     {"2048", "2.307", "1.650", "1.046", "0.683", "0.519"},
                                                     {"8192", "2.145", "1.892", "1.207", "0.957", "0.638"},
                                                     {"32768", "1.786", "1.534", "1.381", "1.012", "0.865"},
                                                     {"131072", "1.263", "1.240", "1.166", "0.993", "0.774"}}));
}

// A label spanning a row's two lines, its small letters run together along their middle into
// a run as long as a short rule: a run inside the word's box, away from its top and foot, is
// its letters, and the label stays on the row's first line.
TEST(ScreenTableRecognizer, LettersRunTogetherAreNoShortRowRule)
{
    Image image = plain(300, 80);
    for (int x : {10, 110, 200, 290})
        TestSupport::Canvas::fill(image, x, 10, 1, 61, 0);
    for (int y : {10, 70})
        TestSupport::Canvas::fill(image, 10, y, 281, 1, 0);
    TestSupport::Canvas::fill(image, 110, 40, 181, 1, 0);  // the rule between the row's lines
    const auto letters = [&](int x, int y, int w) {
        for (int k = x; k + 2 <= x + w; k += 5)
            TestSupport::Canvas::fill(image, k, y, 2, 10);
    };
    letters(15, 17, 90);
    TestSupport::Canvas::fill(image, 15, 21, 90, 1);  // the letters' middles run together
    letters(115, 15, 40);
    letters(240, 15, 20);
    letters(115, 46, 70);
    letters(240, 46, 40);
    const std::vector<OCRLine> lines{
        line({word("Depression/anxiety", 15, 17, 90, 10), word("Count", 115, 15, 40, 10), word("80", 240, 15, 20, 10)}),
        line({word("Percentage", 115, 46, 70, 10), word("17.2%", 240, 46, 40, 10)})};
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows, 2);
    EXPECT_EQ(t->grid()[0], (std::vector<std::string>{"Depression/anxiety", "Count", "80"}));
}

// A label's cell drawn as a box within its grid cell, the box's foot a short line under the
// label: it stands level with the second line of the cells beside it, and nothing in the
// label's column stands between it and the row's rule, so it parts no rows.
TEST(ScreenTableRecognizer, ALineUnderALabelAloneInItsCellPartsNoRow)
{
    Image image = plain(300, 110);
    for (int x : {10, 110, 200, 290})
        TestSupport::Canvas::fill(image, x, 10, 1, 91, 0);
    for (int y : {10, 30, 80, 100})
        TestSupport::Canvas::fill(image, 10, y, 281, 1, 0);
    TestSupport::Canvas::fill(image, 15, 64, 90, 1, 0);  // the foot of the label's box
    const std::vector<OCRLine> lines{
        line({word("Name", 15, 15, 40, 10), word("Water", 115, 15, 40, 10), word("Land", 205, 15, 40, 10)}),
        line({word("200", 115, 38, 25, 10), word("(as", 145, 38, 25, 10), word("200", 205, 38, 25, 10),
              word("(as", 235, 38, 25, 10)}),
        line({word("Toluene", 15, 48, 60, 10)}),
        line({word("BTEX)", 115, 60, 40, 10), word("BTEX)", 205, 60, 40, 10)}),
        line({word("Benzene", 15, 85, 60, 10), word("1", 115, 85, 10, 10), word("1", 205, 85, 10, 10)})};
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"Name", "Water", "Land"},
                                                               {"Toluene", "200 (as BTEX)", "200 (as BTEX)"},
                                                               {"Benzene", "1", "1"}}));
}

// Rules over the table, under its header and under its last row, none between the columns:
// a right-aligned label wrapped onto two lines beside labels set at the foot is one header
// row, while the body's rows, no rules between them, stay rows.
TEST(ScreenTableRecognizer, AHeadersLinesBetweenTheTopRuleAndTheHeaderRuleAreOneRow)
{
    Image image = plain(300, 130);
    for (int y : {5, 40, 120})
        TestSupport::Canvas::fill(image, 5, y, 290, 1, 0);
    std::vector<OCRLine> lines{
        line({word("approx.", 110, 10, 30, 10), word("speed", 145, 10, 25, 10)}),
        line({word("name", 10, 25, 30, 10), word("compared", 120, 25, 50, 10), word("comment", 200, 25, 40, 10)})};
    const char* names[] = {"rand48", "taus88", "knuth"};
    const char* speeds[] = {"64%", "100%", "12%"};
    for (int i = 0; i < 3; ++i)
        lines.push_back(line({word(names[i], 10, 50 + 22 * i, 40, 10), word(speeds[i], 145, 50 + 22 * i, 25, 10),
                              word("-", 200, 50 + 22 * i, 5, 10)}));
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"name", "approx. speed compared", "comment"},
                                                               {"rand48", "64%", "-"},
                                                               {"taus88", "100%", "-"},
                                                               {"knuth", "12%", "-"}}));
}

// A frame with a rule between the columns and one under the header, none between the body's
// lines: lines set at a cell's line spacing, about as close as the padding under the header
// rule, are one row of lists; lines as far apart as padded rows stand are rows of their own.
TEST(ScreenTableRecognizer, HeaderRuleAndFrameAloneJoinTheBodyLinesOnlyWhenSetTight)
{
    const struct {
        const char* name;
        int lineStep;  // px from one body line's top to the next (text 12 px high)
        std::vector<std::vector<std::string>> grid;
    } cases[] = {
        {"list cells", 16, {{"Source", "Target"}, {"alpha beta gamma", "one two three"}}},
        {"list cells a little wider than the padding", 28, {{"Source", "Target"}, {"alpha beta gamma", "one two three"}}},
        {"padded rows", 36, {{"Source", "Target"}, {"alpha", "one"}, {"beta", "two"}, {"gamma", "three"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int bodyTop = 52;
        const int bottom = bodyTop + 2 * c.lineStep + 12 + 12;
        Image image = plain(300, bottom + 10);
        for (int x : {10, 150, 290})
            TestSupport::Canvas::fill(image, x, 10, 1, bottom - 9);
        for (int y : {10, 40, bottom})
            TestSupport::Canvas::fill(image, 10, y, 281, 1);
        std::vector<OCRLine> lines{line({word("Source", 20, 20, 48, 12)}), line({word("Target", 160, 20, 48, 12)})};
        const char* left[] = {"alpha", "beta", "gamma"};
        const char* right[] = {"one", "two", "three"};
        for (int i = 0; i < 3; ++i) {
            const double y = bodyTop + i * c.lineStep;
            lines.push_back(line({word(left[i], 20, y, 40, 12)}));
            lines.push_back(line({word(right[i], 160, y, 40, 12)}));
        }
        std::vector<std::string> notes;
        const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->grid(), c.grid);
    }
}

// Small letters run together into a dark run across a row's values, through the body of
// their boxes: their own ink, no short rule; taken for one, it put the row in one band with
// the row under it, and the two were joined.
TEST(ScreenTableRecognizer, InkRunningThroughARowsWordsIsNoRule)
{
    Image image = plain(220, 80);
    for (int y : {5, 22, 75})
        TestSupport::Canvas::fill(image, 10, y, 200, 1);
    TestSupport::Canvas::fill(image, 100, 46, 85, 1);
    const std::vector<OCRLine> lines{
        line({word("Method", 15, 9, 40, 10), word("AUC", 100, 9, 25, 10), word("MAE", 160, 9, 25, 10)}),
        line({word("Naive", 15, 27, 30, 10), word("16.0", 100, 27, 25, 10), word("56.5", 160, 27, 25, 10)}),
        line({word("Ours", 15, 42, 28, 10), word("29.80", 100, 42, 30, 10), word("27.3", 160, 42, 25, 10)}),
        line({word("CNN", 15, 57, 25, 10), word("26.26", 100, 57, 30, 10), word("91.4", 160, 57, 25, 10)}),
    };
    for (const OCRLine& l : lines)
        for (const OCRWord& w : l.words)
            for (int x = static_cast<int>(w.bbox.x); x < static_cast<int>(w.bbox.maxX()); x += 4)
                TestSupport::Canvas::fill(image, x, static_cast<int>(w.bbox.y) + 1, 1, 7);
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"Method", "AUC", "MAE"},
                                                               {"Naive", "16.0", "56.5"},
                                                               {"Ours", "29.80", "27.3"},
                                                               {"CNN", "26.26", "91.4"}}));
}

namespace {

// Three columns of cells, each framed by a box of its own, boxes `apart` px apart; the
// description's box spans the body rows.
Image boxedCells(int apart)
{
    Image image = plain(720, 130);
    auto box = [&](int x0, int y0, int x1, int y1) {
        TestSupport::Canvas::fill(image, x0, y0, x1 - x0 + 1, 1);
        TestSupport::Canvas::fill(image, x0, y1, x1 - x0 + 1, 1);
        TestSupport::Canvas::fill(image, x0, y0, 1, y1 - y0 + 1);
        TestSupport::Canvas::fill(image, x1, y0, 1, y1 - y0 + 1);
    };
    const int second = 110 + apart;
    const int third = 250 + apart;
    for (int y0 : {10, 46, 82}) {
        box(10, y0, 110, y0 + 30);
        box(second, y0, 250, y0 + 30);
    }
    box(third, 10, 700, 40);
    box(third, 46, 700, 112);
    return image;
}

}  // namespace

// Each cell framed by a box of its own, boxes 6 px apart: the rule between the second and
// third columns runs nearly unbroken (the description's wide box spans the body rows), the sides
// between the first two break at every row. Bridged over those breaks they part the columns
// too; without them the columns between the rules found join.
TEST(ScreenTableRecognizer, SidesOfBoxesAroundEachCellAreColumnRules)
{
    const Image image = boxedCells(6);
    const std::vector<OCRLine> lines{
        line({word("Class", 14, 19, 40, 12), word("Signature", 122, 19, 70, 12), word("Description", 260, 19, 80, 12)}),
        line({word("PathMoveto", 14, 55, 94, 12), word("const", 122, 55, 40, 12),
              word("Start a new sub-path at the given point", 260, 55, 400, 12)}),
        line({word("PathLineto", 14, 91, 94, 12), word("coords", 122, 91, 50, 12)}),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    const std::vector<std::vector<std::string>> grid{{"Class", "Signature", "Description"},
                                                     {"PathMoveto", "const", "Start a new sub-path at the given point"},
                                                     {"PathLineto", "coords", ""}};
    EXPECT_EQ(t->grid(), grid);
    PassSwitches unbridged;
    unbridged.skip("boxSideRules");
    const std::optional<Table> joined = ScreenTableRecognizer::build(lines, image, notes, unbridged);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->cols, 2);
}

// The same boxes 4 px apart with words set hard against their sides: the blank between two
// words is narrower than a word space, but the box sides drawn down it part them.
TEST(ScreenTableRecognizer, BoxSidesPartWordsSetHardAgainstThem)
{
    const Image image = boxedCells(4);
    const std::vector<OCRLine> lines{
        line({word("Class", 14, 19, 40, 12), word("Signature", 120, 19, 70, 12), word("Description", 260, 19, 80, 12)}),
        line({word("PathMoveto", 14, 55, 95, 12), word("const", 116, 55, 40, 12),
              word("Start a new sub-path at the given point", 260, 55, 400, 12)}),
        line({word("PathLineto", 14, 91, 94, 12), word("coords", 120, 91, 50, 12)}),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cols, 3);
    EXPECT_EQ(t->grid()[1][0], "PathMoveto");
}

// A documentation table about a sheet, every cell boxed on its own: its letters over the
// columns and numbers down the first are its own, not a sheet's bar and row header.
TEST(ScreenTableRecognizer, LettersAndNumbersInBoxedCellsAreTheTablesOwn)
{
    Image image = plain(260, 120);
    for (const auto& [x0, x1] : {std::pair{10, 40}, {44, 140}, {144, 240}})
        for (int y0 : {10, 44, 78}) {
            TestSupport::Canvas::fill(image, x0, y0, x1 - x0 + 1, 1);
            TestSupport::Canvas::fill(image, x0, y0 + 30, x1 - x0 + 1, 1);
            TestSupport::Canvas::fill(image, x0, y0, 1, 31);
            TestSupport::Canvas::fill(image, x1, y0, 1, 31);
        }
    const std::vector<OCRLine> lines{
        line({word("A", 86, 19, 10, 12), word("B", 186, 19, 10, 12)}),
        line({word("1", 20, 53, 8, 12), word("north", 50, 53, 40, 12), word("12", 150, 53, 16, 12)}),
        line({word("2", 20, 87, 8, 12), word("south", 50, 87, 40, 12), word("7", 150, 87, 8, 12)}),
    };
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(lines, image, notes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->grid(), (std::vector<std::vector<std::string>>{{"", "A", "B"}, {"1", "north", "12"}, {"2", "south", "7"}}));
    PassSwitches unboxed;
    unboxed.skip("findBoxedCells");
    // Unboxed, the letters on the cells' own white are the table's still; on a bar filled
    // grey of its own they are a program's chrome.
    const std::optional<Table> printed = ScreenTableRecognizer::build(lines, image, notes, unboxed);
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->rows, 3);
    for (const auto& [x0, x1] : {std::pair{10, 40}, {44, 140}, {144, 240}})
        TestSupport::Canvas::fill(image, x0 + 1, 11, x1 - x0 - 1, 29, 235);
    for (int x : {86, 186})
        TestSupport::Canvas::fill(image, x + 2, 21, 6, 8, 40);
    const std::optional<Table> chrome = ScreenTableRecognizer::build(lines, image, notes, unboxed);
    ASSERT_TRUE(chrome);
    EXPECT_EQ(chrome->rows, 2);
}

// A letter bar is enlarged three times before its reading: the recogniser, which sizes an
// image by its median glyph and takes a header's rules and dots for glyphs, is asked to
// enlarge it little more, else a filled header taken for a bar is read at some nine times
// its size, slower than the page.
TEST(ScreenTableRecognizer, LetterBarReadingsAskTheRecogniserForLittleMoreEnlargement)
{
    // 320 px wide: a light bar at the top with section lines and a mark centred in each
    // section, white cells under it.
    Image image = plain(320, 120);
    TestSupport::Canvas::fill(image, 0, 0, 320, 16, 235);
    for (int x : {40, 120, 200, 280})
        TestSupport::Canvas::fill(image, x, 0, 1, 16, 150);
    for (int section : {40, 120, 200})
        TestSupport::Canvas::fill(image, section + 37, 4, 6, 8, 90);
    const auto recognizer =
        std::make_shared<TestSupport::ScriptedRecognizer>(std::vector<TestSupport::ScriptedRecognizer::Observation>{});
    std::vector<std::string> notes;
    ScreenTableRecognizer::read(TextOCR{.parallelReads = 1, .recognizer = recognizer}, image, notes);
    int bars = 0;
    for (const TestSupport::ScriptedRecognizer::Call& call : recognizer->calls()) {
        if (call.request.characters != "ABCDEFGHIJKLMNOPQRSTUVWXYZ")
            continue;
        ++bars;
        ASSERT_TRUE(call.request.maxUpscale.has_value());
        EXPECT_LE(*call.request.maxUpscale, 1.5);
    }
    EXPECT_GT(bars, 0);
}

// Orange links on a light grey-blue page ground: a reading of the page sets its threshold
// between the black labels and the ground and takes the links for ground. Read again with the
// ground made white, the links stand out as dark ink; their words, over none of the page's
// reading, join it however unsure they are.
TEST(ScreenTableRecognizer, LinksAsLightAsAColouredPageGroundAreReadWithTheGroundMadeWhite)
{
    Image image = plain(300, 60);
    const auto paint = [&](int x0, int y0, int w, int h, std::array<std::uint8_t, 3> colour) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                std::copy(colour.begin(), colour.end(), image.pixel(x, y));
    };
    paint(0, 0, 300, 60, {191, 209, 212});
    paint(10, 10, 60, 10, {0, 0, 0});
    paint(10, 35, 60, 10, {0, 0, 0});
    for (int x = 120; x < 210; x += 5) {  // the links' strokes: too little ink to be a tint of cells
        paint(x, 10, 2, 10, {202, 121, 0});
        if (x < 190)
            paint(x, 35, 2, 10, {202, 121, 0});
    }
    // The links read where their ink is a neutral dark, as only the ground made white leaves it.
    const auto recognizer = std::make_shared<TestSupport::ScriptedRecognizer>([](const Image& page) {
        std::vector<TestSupport::ScriptedRecognizer::Observation> out;
        if (page.width != 300 || page.height != 60)
            return out;
        const std::uint8_t* link = page.pixel(150, 15);
        const bool links = link[0] == link[1] && link[0] < 200;
        out.push_back(TestSupport::observation({{"Current", 10, 10, 60, 10}}, 0.9, 300, 60));
        out.push_back(TestSupport::observation({{"Previous", 10, 35, 60, 10}}, 0.9, 300, 60));
        if (links) {
            out.push_back(TestSupport::observation({{"https://example.org/", 120, 10, 90, 10}}, 0.4, 300, 60));
            out.push_back(TestSupport::observation({{"v4.1.0", 120, 35, 70, 10}}, 0.4, 300, 60));
        }
        return out;
    });
    std::vector<std::string> notes;
    const std::vector<OCRLine> lines =
        ScreenTableRecognizer::read(TextOCR{.parallelReads = 1, .recognizer = recognizer}, image, notes);
    std::vector<std::string> words;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            words.push_back(w.text);
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"Current", "Previous", "https://example.org/", "v4.1.0"}));
}

// Shades made background are read again, as a tint is, only where what they change is at
// least minSize across and down: a bold glyph's own grey taken for a shade had the whole page
// read a second time.
TEST(ScreenTableRecognizer, ShadesAreReadAgainOnlyWhereTheyChangeMinSizeAcrossAndDown)
{
    // Marks on the white page, and on a grey cell.
    Image image = plain(240, 120);
    TestSupport::Canvas::fill(image, 60, 40, 100, 40, 215);
    for (int x = 20; x < 220; x += 12)
        TestSupport::Canvas::fill(image, x, 10, 6, 10, 0);
    for (int x = 70; x < 150; x += 12)
        TestSupport::Canvas::fill(image, x, 55, 6, 10, 0);
    const struct {
        std::string minSize;
        int pageReads;
    } cases[] = {{"8", 2}, {"200", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minSize);
        const auto recognizer = std::make_shared<TestSupport::ScriptedRecognizer>(
            std::vector<TestSupport::ScriptedRecognizer::Observation>{});
        PassSwitches switches;
        switches.set("readTintedCells.minSize=" + c.minSize);
        std::vector<std::string> notes;
        ScreenTableRecognizer::read(TextOCR{.parallelReads = 1, .recognizer = recognizer}, image, notes, switches);
        int pageReads = 0;
        for (const TestSupport::ScriptedRecognizer::Call& call : recognizer->calls())
            pageReads += call.width == image.width && call.height == image.height ? 1 : 0;
        EXPECT_EQ(pageReads, c.pageReads);
    }
}
