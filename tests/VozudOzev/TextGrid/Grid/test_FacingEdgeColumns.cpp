/*
 * Tests FacingEdgeColumns. `cuts` finds an x inside a column band where text set flush right on
 * the left faces text set flush left on the right, one word space apart. `rowsOf` splits a line
 * read as one row into rows that each hold both sides of a cut. The function table puts types
 * ending at x 100 and names starting at 105, so the expected cut is the gap's midpoint, 102.5. The
 * other cases change that table to show which layouts must give no cut.
 */
#include "VozudOzev/TextGrid/Grid/FacingEdgeColumns.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using Band = TextGridEngine::Band;
using Words = std::vector<TextSegment>;

namespace {

// Gives each word y 0, height 12 and confidence 1, so only x and width vary.
TextSegment w(const std::string& text, double x, double width)
{
    return {text, BBox{x, 0, width, 12}, 1};
}

// Return types set right against x = 100, names from x = 105: a word space apart, as wide as
// the spaces inside "GtkWidget *" and before "()".
const std::vector<Words> functions = {
    {w("GtkWidget", 36, 54), w("*", 95, 5), w("gtk_toolbar_new", 105, 90), w("()", 200, 10)},
    {w("void", 76, 24), w("gtk_toolbar_insert", 105, 100), w("()", 210, 10)},
    {w("gint", 78, 22), w("gtk_toolbar_get_n_items", 105, 130), w("()", 240, 10)},
    {w("gboolean", 52, 48), w("gtk_toolbar_get_show_arrow", 105, 150), w("()", 260, 10)},
};

}  // namespace

TEST(FacingEdgeColumns, RightAlignedTextAWordSpaceBeforeLeftAlignedTextIsAColumnEdge)
{
    std::vector<Words> withAccess = functions;
    for (Words& row : withAccess)
        row.push_back(w("Read", 400, 30));
    // Adds "/ Write" to one row, so the third column's rows do not all hold the same words.
    withAccess[1].push_back(w("/", 434, 4));
    withAccess[1].push_back(w("Write", 442, 34));
    std::vector<Words> readJoined = functions;
    for (int i = 0; i < 7; ++i)
        readJoined.push_back(functions[static_cast<size_t>(i % 4)]);
    // The first of eleven rows is read with "*" joined to the name, starting at 95; the other ten
    // rows still show the edge at 100.
    readJoined[0] = {w("GtkWidget", 36, 54), w("*gtk_toolbar_new", 95, 100), w("()", 200, 10)};
    std::vector<Words> shortOfEdge = functions;
    // This type ends at 92, 8 px short of the edge the other types end at.
    shortOfEdge[2][0] = w("gint", 70, 22);
    std::vector<Words> sameType;
    std::vector<Words> rightAligned;
    for (const Words& row : functions) {
        const TextSegment& name = row[row.size() - 2];
        sameType.push_back({w("gint", 78, 22), name, row.back()});
        // Widens every name so all of them end at 285, with "()" at 290 to 300. Both sides then
        // line up on their outer edges too.
        rightAligned.push_back({row.begin(), row.end() - 2});
        rightAligned.back().push_back(w(name.text, 105, 180));
        rightAligned.back().push_back(w("()", 290, 10));
    }
    // A type repeated in most rows lines up only because it repeats.
    std::vector<Words> mostlyOneType = functions;
    // Eight rows: the four distinct types plus four rows of "gint" ending at 100.
    for (const Words& row : functions)
        mostlyOneType.push_back({w("gint", 78, 22), row[row.size() - 2], row.back()});
    // Quoted marks of one width before their names; bullets or icons lead their text.
    std::vector<Words> evenItems;
    std::vector<Words> bullets;
    for (const char* mark : {"+", "o", "*", "x", "s", "d", "p"}) {
        // Widths run 30, 40, … 90 by item, so the names' right ends are ragged. Every mark spans
        // 10 to 30 and every name starts at 36, so the cut expected for quoted marks is 33.
        const double width = 30 + 10 * static_cast<double>(evenItems.size());
        evenItems.push_back({w(std::string("'") + mark + "'", 10, 20), w(std::string("name") + mark, 36, width)});
        bullets.push_back({w(mark, 10, 20), w(std::string("name") + mark, 36, width)});
    }
    const struct {
        const char* what;
        std::vector<Words> rows;
        std::vector<Band> columns;
        std::vector<double> cuts;
    } cases[] = {
        {"return types before function names", functions, {{0, 300}}, {102.5}},
        {"a third column far right stays whole", withAccess, {{0, 300}, {300, 500}}, {102.5}},
        {"one row of eleven read with the blank's words joined", readJoined, {{0, 300}}, {102.5}},
        {"two rows, both outer sides ragged", {functions.begin(), functions.begin() + 2}, {{0, 300}}, {102.5}},
        {"one row shows no alignment", {functions.begin(), functions.begin() + 1}, {{0, 300}}, {}},
        {"a left cell stopping short of the edge", shortOfEdge, {{0, 300}}, {}},
        {"the same word before the edge: nothing shows it right-aligned", sameType, {{0, 300}}, {}},
        {"the right side's ends lined up too", rightAligned, {{0, 300}}, {}},
        {"a type repeated in most rows shows no margin", mostlyOneType, {{0, 300}}, {102.5}},
        {"distinct items of one width before left-aligned names", evenItems, {{0, 300}}, {33}},
        {"too few such items to tell from a paragraph's first words",
         {evenItems.begin(), evenItems.begin() + 5}, {{0, 300}}, {}},
        {"single marks of one width lead their text", bullets, {{0, 300}}, {}},
        {"icons before most rows' text, a label over them",
         {{w("State", 2, 30), w("now", 38, 30)},
          {w("\u2705", 20, 12), w("Paid", 38, 26)},
          {w("\u2705", 20, 12), w("Paid", 38, 26), w("late", 68, 24)},
          {w("\u23F3", 20, 12), w("Waiting", 38, 44)}},
         {{0, 300}},
         {}},
        {"a paragraph whose word spaces line up by chance: its lines start at the margin",
         {{w("The", 10, 22), w("widget", 37, 40), w("draws", 82, 34)},
          {w("Its", 10, 16), w("owner", 31, 46), w("keeps", 82, 34), w("it", 121, 10)},
          {w("A", 10, 8), w("second", 23, 54), w("child", 82, 30), w("may", 117, 24)}},
         {{0, 300}},
         {}},
    };
    // Text height is 12 and the params are left at their defaults.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FacingEdgeColumns::cuts(c.rows, c.columns, 12, {}), c.cuts);
    }
}

TEST(FacingEdgeColumns, LinesJoinedAsWrappedCellsAreRowsWhereEachHoldsBothSides)
{
    const auto at = [](const std::string& text, double x, double y, double width) {
        return TextSegment{text, BBox{x, y, width, 12}, 1};
    };
    // Columns parted at x = 102.5 inside the band [0, 300).
    const std::vector<TextSegment> segs = {
        at("gboolean", 52, 0, 48),  at("allow-async", 105, 0, 70),  // 0, 1
        at("int", 82, 16, 18),      at("current-page", 105, 16, 80),  // 2, 3
        at("char *", 66, 32, 34),   at("the text of the", 105, 32, 90),  // 4, 5
        at("label", 105, 48, 30),                                       // 6: a wrapped cell's next line
    };
    // `row` lists indices into segs read as one row. `rows` is the expected split, keeping a line
    // with only right-side text on the row above it.
    const struct {
        const char* what;
        std::vector<size_t> row;
        std::vector<std::vector<size_t>> rows;
    } cases[] = {
        {"two rows read as one", {0, 1, 2, 3}, {{0, 1}, {2, 3}}},
        {"a row and its cell's next line", {4, 5, 6}, {{4, 5, 6}}},
        {"a row of one line", {0, 1}, {{0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cuts at 102.5 inside the band [0, 300) with text height 12.
        EXPECT_EQ(FacingEdgeColumns::rowsOf(segs, c.row, 102.5, {0, 300}, 12, {}), c.rows);
    }
}
