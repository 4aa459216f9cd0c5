#include "VozudOzev/TextGrid/Grid/WrappedLines.hpp"

#include "Support/PhrasePage.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace VozudOzev;

using Page = TestSupport::PhrasePage;

// Rows 20 px apart (a 10 px blank); a description wrapped onto lines 13 px apart.
TEST(WrappedLines, LinesUnderARowsCellsJoinItRowsWithoutAFirstCellStay)
{
    Page p;
    p.row(0, {0, 100, 200});     // header
    p.row(20, {0, 100, 200});    // a row whose last cell wraps
    p.row(33, {200});            //   its second line
    p.row(46, {200});            //   and third
    p.row(66, {100, 200});       // a row under a first cell that spans: text under most cells
    p.row(86, {0, 100, 200});
    p.row(106, {0, 100, 200});
    const int joined = WrappedLines::join(p.segs, p.rows, 10, {});
    EXPECT_EQ(joined, 2);
    ASSERT_EQ(p.rows.size(), 5u);
    EXPECT_EQ(p.rows[1].size(), 5u);
    EXPECT_EQ(p.rows[2].size(), 2u);
}

TEST(WrappedLines, NeitherOverARuleNorAtRowSpacingNorOutOfLine)
{
    Page ruled;
    ruled.row(0, {0, 100, 200});
    ruled.row(20, {0, 100, 200});
    ruled.row(33, {200});
    ruled.row(53, {0, 100, 200});
    EXPECT_EQ(WrappedLines::join(ruled.segs, ruled.rows, 10, {32}), 0);

    Page spaced;  // every blank alike: a list with empty cells, no wrapping
    for (int r = 0; r < 6; ++r)
        spaced.row(13.0 * r, r % 2 ? std::vector<double>{200} : std::vector<double>{0, 100, 200});
    EXPECT_EQ(WrappedLines::join(spaced.segs, spaced.rows, 10, {}), 0);

    Page shifted;  // starts where no phrase above starts: a note, not a wrapped cell
    shifted.row(0, {0, 100, 200});
    shifted.row(20, {0, 100, 200});
    shifted.row(33, {150});
    shifted.row(53, {0, 100, 200});
    EXPECT_EQ(WrappedLines::join(shifted.segs, shifted.rows, 10, {}), 0);
}

// Over an empty corner, centred labels wrapped onto two lines ("Number of" over
// "participants", "Females" over "(%)") are one header row, though every line fills every
// column; body rows stand as close as the header's lines.
TEST(WrappedLines, AHeaderOverAnEmptyCornerIsOneBlock)
{
    Page p;
    p.row(0, {100, 200});
    p.segs.back().bbox.x = 205;  // "Females", centred over "(%)"
    p.row(13, {95, 200});
    p.segs[p.segs.size() - 2].bbox.w = 40;  // "participants", centred under "Number of"
    p.segs.back().bbox = BBox{215, 13, 10, 10};
    for (int r = 0; r < 4; ++r)
        p.row(30.0 + 13.0 * r, {0, 100, 200});
    EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), 1);
    EXPECT_EQ(p.rows.size(), 5u);
    EXPECT_EQ(p.rows[0].size(), 4u);
}

// A first column of right-aligned types ("void" over "cairo_status_t"), the rows at the line
// spacing: its shorter texts start well right of the table's edge, yet stand in the first
// column, so the lines above the first that starts at the edge are rows, no header block.
TEST(WrappedLines, ARightAlignedFirstColumnIsNoEmptyCorner)
{
    Page p;
    for (const double x : {60.0, 60.0, 20.0, 20.0, 0.0, 60.0}) {
        p.row(13.0 * static_cast<double>(p.rows.size()), {x, 100});
        p.segs[p.segs.size() - 2].bbox.w = 90 - x;
    }
    EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), 0);
    EXPECT_EQ(p.rows.size(), 6u);
}

// Rows 24 px apart (a 14 px blank): a first cell wrapped at the line spacing runs on its row,
// and so do code lines under a first cell that spans rows, however the reading parts them
// into words. In a table whose every line stands at that spacing each line stays a row.
TEST(WrappedLines, FirstColumnAndSpannedRowsWrapWhereRowsStandApart)
{
    Page p;
    p.row(0, {0, 100});
    p.row(24, {0, 100});
    p.row(36, {0});         // the first cell's second line, 2 px under
    p.row(60, {0, 100});
    p.row(84, {100});       // a row under the spanning first cell: an example
    p.row(97, {100, 133});  //   its code, parted at a blank
    p.row(121, {0, 100});
    p.row(145, {0, 100});
    const int joined = WrappedLines::join(p.segs, p.rows, 10, {});
    EXPECT_EQ(joined, 2);
    ASSERT_EQ(p.rows.size(), 6u);
    EXPECT_EQ(p.rows[1].size(), 3u);
    EXPECT_EQ(p.rows[3].size(), 3u);

    Page tight;  // a list at the line spacing: every line a row
    for (int r = 0; r < 6; ++r)
        tight.row(12.0 * r, r % 2 ? std::vector<double>{0} : std::vector<double>{0, 100});
    EXPECT_EQ(WrappedLines::join(tight.segs, tight.rows, 10, {}), 0);
}

// A sheet with little padding: labelled rows 13 px apart (a 3 px blank), as close as the
// lines a cell wraps to. A line of one cell's text under a long description runs on its
// row; under a short value, or with text in several cells, it is a row the label spans.
TEST(WrappedLines, UnderALabelledRowsLongTextALineRunsOnAtRowSpacing)
{
    const auto table = [](double descriptionWidth, std::vector<double> next,
                          const char* description = "runs on to the next line") {
        Page p;
        p.row(0, {0, 100, 400});
        p.row(13, {0, 100, 400});
        p.segs.back().bbox.w = 50;
        p.segs[p.segs.size() - 2].bbox.w = descriptionWidth;
        p.segs[p.segs.size() - 2].text = description;
        p.row(26, std::move(next));
        p.row(39, {0, 100, 400});
        p.row(52, {0, 100, 400});
        return p;
    };
    Page wrapped = table(280, {100});
    EXPECT_EQ(WrappedLines::join(wrapped.segs, wrapped.rows, 10, {}), 1);
    ASSERT_EQ(wrapped.rows.size(), 4u);
    EXPECT_EQ(wrapped.rows[1].size(), 4u);

    Page shortValue = table(30, {100});
    EXPECT_EQ(WrappedLines::join(shortValue.segs, shortValue.rows, 10, {}), 0);

    Page twoCells = table(280, {100, 400});
    EXPECT_EQ(WrappedLines::join(twoCells.segs, twoCells.rows, 10, {}), 0);

    // One long name wraps nowhere: the line under it is a row the label spans.
    Page oneName = table(280, {100}, "G_TYPE_INITIALLY_UNOWNED");
    EXPECT_EQ(WrappedLines::join(oneName.segs, oneName.rows, 10, {}), 0);
}

// Two rows, the last one's description wrapped once: the blank rows stand apart is read
// between the table's two blanks, not as the wrapped line's own.
TEST(WrappedLines, TwoRowsAndOneWrappedLine)
{
    Page p;
    p.row(0, {0, 100});
    p.row(27, {0, 100});
    p.row(41, {100});
    EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), 1);
    EXPECT_EQ(p.rows.size(), 2u);
}

// A first column ending a word space short of the next (monospace names before proportional
// descriptions): where lines' phrases start at one x and none runs across it, a cell starts
// there, and the description's wrapped line runs on.
TEST(WrappedLines, ACellStartsWhereTheColumnStartsHoweverCloseTheColumnBeforeEnds)
{
    Page p;
    p.row(0, {0, 40});
    p.row(20, {0, 40});
    p.row(40, {0, 40});
    p.row(53, {40});  // the description's second line
    p.row(73, {0, 40});
    EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), 1);
    EXPECT_EQ(p.rows.size(), 4u);
}

// Rows 22 px apart (a 12 px blank) in three columns, the first ending at x 60 and the last,
// from x 200, wrapping at x 400. A line 7 px under a row, wider apart than a cell's lines
// mostly stand, runs on the row where each of its cells' first word would not have stood at
// the end of the cell above, though it fills every cell the row holds text in; a line filling
// every column is a row.
TEST(WrappedLines, ALineRunsOnWhereItsFirstWordsDidNotFitAbove)
{
    struct Phrase {
        double x, w;
    };
    const struct {
        const char* what;
        double descriptionEnd;     // where the description above the line ends
        double widestOther;        // how far the column's other long line reaches
        std::vector<Phrase> line;  // the line under the row
        double blank;
        int joined;
        bool middleAbove = true;  // the row holds text in the middle column
    } cases[] = {
        {"the first and last cells wrap", 395, 400, {{0, 50}, {200, 80}}, 7, 1},
        {"both cells of a row with the middle one empty wrap", 395, 400, {{0, 50}, {200, 80}}, 7, 1, false},
        {"the first cell wraps", 395, 400, {{0, 50}}, 7, 1},
        {"a word that would have fitted", 300, 400, {{0, 50}, {200, 30}}, 7, 0},
        {"the column's one long line", 395, 300, {{0, 50}, {200, 80}}, 7, 0},
        {"a blank as wide as the rows'", 395, 400, {{0, 50}, {200, 80}}, 12, 0},
        {"text in every cell", 395, 400, {{0, 50}, {100, 30}, {200, 80}}, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        const auto widths = [&](double first, double last) {
            p.segs[p.segs.size() - 3].bbox.w = first;
            p.segs.back().bbox.w = last - 200;
        };
        p.row(0, {0, 100, 200});
        p.row(22, {0, 100, 200});
        widths(60, c.descriptionEnd);
        if (!c.middleAbove)
            p.rows.back().erase(p.rows.back().begin() + 1);
        const double lineTop = 32 + c.blank;
        p.rows.emplace_back();
        for (const Phrase& f : c.line) {
            p.rows.back().push_back(p.segs.size());
            p.segs.push_back(TextSegment{"t", BBox{f.x, lineTop, f.w, 10}, 0.9});
        }
        p.row(lineTop + 22, {0, 100, 200});
        widths(60, c.widestOther);
        p.row(lineTop + 44, {0, 100, 200});
        EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), c.joined);
    }
}

// A first cell wrapped onto two lines in a row whose other cells stand on the second line
// (set at the bottom or middle): the first line runs on the row under it where the second
// line's first word would not have stood after it.
TEST(WrappedLines, ALineRunsOnTheRowUnderItWhereItWrapsOntoIt)
{
    const struct {
        const char* what;
        double nextWord;  // the first word on the line under
        int joined;
    } cases[] = {
        {"the first cell wraps onto the row's line", 50, 1},
        {"the word would have fitted", 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.row(0, {0, 100, 200});
        p.row(22, {0});
        p.segs.back().bbox.w = 80;
        p.row(34, {0, 100, 200});
        p.segs[p.segs.size() - 3].bbox.w = c.nextWord;
        p.row(56, {0, 100, 200});
        p.segs[p.segs.size() - 3].bbox.w = 95;
        p.row(78, {0, 100, 200});
        p.segs[p.segs.size() - 3].bbox.w = 92;
        EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), c.joined);
    }
}

// A right-aligned first column ("void" over "cairo_status_t"): its short labels stand well
// right of the table's edge yet in the first column, so the lines holding them are rows, not
// a header wrapped over an empty corner.
TEST(WrappedLines, ShortLabelsOfARightAlignedFirstColumnAreNoHeader)
{
    Page p;
    for (int r = 0; r < 6; ++r) {
        p.row(16.0 * r, {r < 2 ? 60.0 : 0.0, 100});
        if (r >= 2)
            p.segs[p.segs.size() - 2].bbox.w = 90;
    }
    EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), 0);
    EXPECT_EQ(p.rows.size(), 6u);
}

// Rows 12 px apart under a header, in three columns whose cells reach x 180 and 280 on most
// lines; the first row's cells are shorter, so no word of the line under it overflowed
// them. Where the blanks part clearly into a cell's lines and rows apart, a line under the
// row's other cells runs on it; text in the first column makes it a row.
TEST(WrappedLines, ALineAtACellsLeadingRunsOnTheRowAbove)
{
    const struct {
        const char* what;
        std::vector<double> line;  // where the line's phrases start
        double blank;              // the blank over it
        int joined;
    } cases[] = {
        {"a line under the row's other cells", {100, 200}, 3, 1},
        {"a line with text in the first column too", {0, 100, 200}, 3, 0},
        {"a blank nearly as wide as the rows'", {100, 200}, 10, 0},
        {"a line starting where no cell of the row starts", {150}, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        const auto widths = [&](double w) {
            for (size_t k = p.segs.size() - 2; k < p.segs.size(); ++k)
                p.segs[k].bbox.w = w;
        };
        p.row(0, {0, 100, 200});
        widths(80);
        p.row(22, {0, 100, 200});
        widths(40);
        p.row(32 + c.blank, c.line);
        for (size_t k = p.segs.size() - c.line.size(); k < p.segs.size(); ++k)
            p.segs[k].bbox.w = 5;
        for (int r = 0; r < 3; ++r) {
            p.row(54 + c.blank + 22 * r, {0, 100, 200});
            widths(80);
        }
        EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), c.joined);
    }
}

// Four rows under a header, some wrapping every cell onto a second line: the first line fills
// its columns (to x 85, 185 and 395) and each second line's first word would not have stood
// after it. Where the lines' steps part clearly into a cell's lines and rows apart, and each
// is seen often, the second lines run on their rows though they fill every column.
TEST(WrappedLines, ALineWrappingEveryCellRunsOnWhereRowsStandClearlyApart)
{
    const struct {
        const char* what;
        double step;  // from a row's first line to its second
        int wrapping;  // rows wrapping onto a second line
        int joined;
    } cases[] = {
        {"lines closer than rows", 13, 4, 4},
        {"lines as far apart as rows", 22, 4, 0},
        {"one row wrapping: no spacing seen", 13, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.row(0, {0, 100, 200});
        double top = 22;
        for (int r = 0; r < 4; ++r) {
            p.row(top, {0, 100, 200});
            for (size_t k = p.segs.size() - 3; k < p.segs.size(); ++k)
                p.segs[k].bbox.w = k + 1 == p.segs.size() ? 195 : 85;
            if (r < c.wrapping) {
                p.row(top + c.step, {0, 100, 200});
                for (size_t k = p.segs.size() - 3; k < p.segs.size(); ++k)
                    p.segs[k].bbox.w = 40;
                top += c.step;
            }
            top += 22;
        }
        EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), c.joined);
    }
}

// Names under a header, one a row, 20 px apart; each name's box reaches 8 px under its
// letters (an underscore's stroke), so the blanks shrink to a pixel or two and differ by a
// pixel. Lines at the rows' step are rows however close their boxes; a description's second
// line, set closer, still runs on its row.
TEST(WrappedLines, LinesAtTheRowsStepStayRowsHoweverCloseTheirBoxes)
{
    Page p;
    const auto name = [&](double top, std::vector<double> xs) {
        p.row(top, std::move(xs));
        p.segs[p.rows.back().front()].bbox.h = 18;
        p.segs[p.rows.back().front()].text = "NAME_OF_A_CHANNEL";
    };
    p.row(0, {0, 150});
    for (double top : {20, 39, 59, 78, 98, 117, 137})
        name(top, {0});
    name(156, {0, 150});
    p.segs.back().bbox.w = 300;
    p.row(173, {150});
    name(195, {0, 150});
    EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), 1);
    ASSERT_EQ(p.rows.size(), 10u);
    EXPECT_EQ(p.rows[8].size(), 3u);
}

// Four rows 22 px apart under a header, each of three lines 13 px apart, in two columns: the
// first column lists two short values (each fits on the line above: no wrap by fit). Where
// each row's last line holds fewer cells than its first, the rows hold cells of unlike
// lengths and every line at the leading runs on its row; where every line fills every
// cell, the lines are rows set in groups.
TEST(WrappedLines, WhereRowsHoldCellsOfUnlikeLengthsLinesAtTheLeadingRunOn)
{
    const struct {
        const char* what;
        std::vector<double> last;  // where the last line's phrases start
        int joined;
    } cases[] = {
        {"the last line holds fewer cells", {200}, 8},
        {"every line fills every cell", {0, 200}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.row(0, {0, 200});
        p.segs[0].bbox.w = 150;
        for (int r = 0; r < 4; ++r) {
            const double top = 22 + 48 * r;
            p.row(top, {0, 200});
            p.row(top + 13, {0, 200});
            p.row(top + 26, c.last);
            for (size_t k = p.segs.size() - c.last.size() - 4; k < p.segs.size(); ++k)
                p.segs[k].bbox.w = p.segs[k].bbox.x > 0 ? 150 : 30;
        }
        EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), c.joined);
    }
}

// Rows 22 px apart in two columns; under the second row's description a line 13 px lower,
// indented 30 px: under a paragraph it is the cell's note and runs on the row; under a
// short value it is a row of its own.
TEST(WrappedLines, ALineIndentedUnderACellsParagraphRunsOnTheRow)
{
    const struct {
        const char* what;
        double width;  // the description's width over the indented line
        int joined;
    } cases[] = {
        {"under a paragraph", 150, 1},
        {"under a short value", 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.row(0, {0, 100});
        p.row(22, {0, 100});
        p.row(44, {0, 100});
        p.segs.back().bbox.w = c.width;
        p.row(57, {130});
        for (int r = 0; r < 3; ++r)
            p.row(79 + 22 * r, {0, 100});
        EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), c.joined);
    }
}

// Rows 30 px apart, labels at x 0 and descriptions at x 100; one description wraps onto two
// lines 13 px apart and its label stands at their middle, its box reaching into the first
// line's: the label and both lines are one row. A label only touching the line above stays
// a row of its own.
TEST(WrappedLines, ALabelSetBesideACellsLinesRunsOnItsRow)
{
    const struct {
        const char* what;
        double labelTop;
        size_t rows;
    } cases[] = {
        {"at the lines' middle", 65, 5},
        {"under the first line", 72, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.row(0, {0, 100});
        p.row(30, {0, 100});
        p.row(60, {100});
        p.segs.back().bbox.w = 200;
        p.row(c.labelTop, {0});
        p.row(73, {100});
        p.row(103, {0, 100});
        p.row(133, {0, 100});
        WrappedLines::join(p.segs, p.rows, 10, {});
        EXPECT_EQ(p.rows.size(), c.rows);
    }
}

// Rows 22 px apart, labelled in the first column; the middle column is right-aligned at
// x 200, and one row's long text there starts at x 50. A line as far under it as rows stand
// apart, ending where it ends, runs on the row; one reaching past it is a row of its own.
TEST(WrappedLines, ARightAlignedCellsNextLineEndsWhereItEnds)
{
    const struct {
        const char* what;
        double x;  // where the line's phrase starts; it is 30 px wide
        int joined;
    } cases[] = {
        {"ending where the cell ends", 170, 1},
        {"ending past it", 180, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        const auto rightAligned = [&](double x) {
            TextSegment& s = p.segs[p.segs.size() - 2];
            s.bbox.x = x;
            s.bbox.w = 200 - x;
        };
        p.row(0, {0, 150, 300});
        p.row(22, {0, 150, 300});
        p.row(44, {0, 150, 300});
        rightAligned(50);
        p.segs[p.segs.size() - 2].text = "limited by the number of";
        p.row(66, {c.x});
        for (int r = 0; r < 3; ++r) {
            p.row(88 + 22 * r, {0, 150, 300});
            rightAligned(170);
        }
        EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), c.joined);
    }
}

// Five rows in three columns, the first column wrapping beside the second or third: each of
// the first four rows' second line 15 to 18 px under its first, rows 20 to 23 px apart, too
// unevenly for the steps or blanks to part clearly. The first column shows the rows' step
// (some 21 px); lines well under it, each cell under the line above's text in its column,
// run on their rows where they leave some column empty. A line filling every column runs on
// where most such rows end on fewer cells than they start and each of its first words would
// not have stood after the cell above (the cells of the last row and of those given reach
// as far: the columns' widths). Lines all filling every column are rows set in groups; a
// cell under none on the line above stands beside a cell spanning rows.
TEST(WrappedLines, LinesWellUnderTheFirstColumnsRowStepRunOn)
{
    using Line = std::vector<double>;
    const Line two{0, 100};
    const Line all{0, 100, 200};
    const struct {
        const char* what;
        std::vector<Line> second;  // where each row's second line's phrases start
        std::set<size_t> full;     // the rows whose first line's cells reach the columns' widths
        int joined;
        double middleAbove = 100;  // where the middle phrase of a row's first line starts
    } cases[] = {
        {"the first cell wrapping beside another", {two, two, two, two}, {}, 4},
        {"every cell of one wrapped among ragged rows", {two, all, {0, 200}, two}, {1}, 4},
        {"one whose words would have fitted among ragged rows", {two, all, {0, 200}, two}, {0}, 3},
        {"every column filled", {all, all, all, all}, {}, 0},
        {"a cell under none on the line above", {two, two, two, two}, {}, 0, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.row(0, {0, 100, 200});
        double top = 20;
        const double steps[] = {15, 17, 18, 16};
        const auto reach = [&](double w) {
            for (size_t i = p.segs.size() - 3; i < p.segs.size(); ++i)
                p.segs[i].bbox.w = w;
        };
        for (size_t r = 0; r < 4; ++r) {
            p.row(top, {0, c.middleAbove, 200});
            if (c.full.contains(r))
                reach(80);
            p.row(top + steps[r], c.second[r]);
            top += steps[r] + 21 + (steps[r] - 15) / 2;
        }
        p.row(top, {0, 100, 200});
        reach(80);
        EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), c.joined);
    }
}

// Rows 22 px apart in two columns, labelled in the first (labels reaching x 80); one row
// wraps both cells onto a second line 13 px under its first: the description reaches its
// column's furthest end. Where another row's description runs on at that step, the line
// filling both cells runs on too; alone it is a row (no leading seen), and so it is where
// its label's next word would have fitted after a short label.
TEST(WrappedLines, ALineWrappingEveryCellRunsOnAtALeadingSeenElsewhere)
{
    const struct {
        const char* what;
        bool otherRunsOn;  // another row's description runs on a second line
        double labelEnd;   // where the wrapping row's label ends
        int joined;
    } cases[] = {
        {"another cell runs on at that step", true, 80, 2},
        {"no other line at that step", false, 80, 0},
        {"the label's next word would have fitted", true, 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.row(0, {0, 100});
        double top = 22;
        p.row(top, {0, 100});
        p.segs[p.segs.size() - 2].bbox.w = c.labelEnd;
        p.segs.back().bbox.w = 300;
        p.row(top + 13, {0, 100});
        top += 35;
        p.row(top, {0, 100});
        p.segs[p.segs.size() - 2].bbox.w = 80;
        p.segs.back().bbox.w = 150;
        if (c.otherRunsOn) {
            p.row(top + 13, {100});
            top += 13;
        }
        for (int r = 0; r < 3; ++r) {
            top += 22;
            p.row(top, {0, 100});
            p.segs[p.segs.size() - 2].bbox.w = 80;
            p.segs.back().bbox.w = 150;
        }
        EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), c.joined);
    }
}

// Five lines of short values, 16 px apart, the first cell empty on the second and third;
// the first line's boxes grown 2 px under its letters (descenders) narrow the blank under
// it. Every column's cells reach alike, so each value fits nowhere after the one above, yet
// lines at the table's one step are rows, their first cell empty.
TEST(WrappedLines, LinesAtTheTablesOneStepWrapNoCell)
{
    Page p;
    for (int r = 0; r < 5; ++r) {
        const bool spanned = r == 1 || r == 2;
        p.row(16.0 * r, spanned ? std::vector<double>{120, 160, 220, 260} : std::vector<double>{0, 120, 160, 220, 260});
        if (!spanned)
            p.segs[p.rows.back().front()].bbox.w = 100;
    }
    for (size_t i : p.rows.front())
        p.segs[i].bbox.h = 12;
    EXPECT_EQ(WrappedLines::join(p.segs, p.rows, 10, {}), 0);
    EXPECT_EQ(p.rows.size(), 5u);
}
