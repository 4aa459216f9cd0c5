#include "VozudOzev/TextGrid/Words/StackedStrokes.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

// Five rows 30 px apart, words read across x 50, 100 and 150 on each. At x 50 the edges of
// cells drawn as boxes set 4 px apart: broken between the rows, ink nearly all the way. At
// x 100 a letter's stroke on each row, 10 px tall. At x 150 a line from end to end.
TEST(StackedStrokes, BoxEdgesBrokenBetweenRowsStayLetterStacksGo)
{
    Image image = plain(200, 160);
    std::vector<OCRLine> lines;
    for (int r = 0; r < 5; ++r) {
        const int top = 5 + 30 * r;
        fill(image, 50, top, 1, 26);
        fill(image, 100, top + 10, 1, 10);
        lines.push_back(line({word("word", 40, top + 8, 70, 14), word("x", 140, top + 8, 20, 14)}));
    }
    fill(image, 150, 5, 1, 150);
    int dropped = 0;
    EXPECT_EQ(StackedStrokes::removed({50, 100, 150}, image, lines, 90, 0.85, 14, 20, 2, dropped), (std::vector<double>{50, 150}));
    EXPECT_EQ(dropped, 1);
    // Asking for a line ink from end to end, the box edges go as well.
    dropped = 0;
    EXPECT_EQ(StackedStrokes::removed({50, 100, 150}, image, lines, 90, 1.0, 14, 20, 2, dropped), (std::vector<double>{150}));
    EXPECT_EQ(dropped, 2);
}

// A column rule between two sub-columns starts under their group header and stops above a
// note running the table's width, whose words it would cross on two lines; the frame's
// top and bottom lines stand far past its ends. Its own stretch runs through no words.
TEST(StackedStrokes, RuleStoppingAboveANoteAcrossTheTableStays)
{
    Image image = plain(200, 260);
    fill(image, 0, 2, 200, 1);
    fill(image, 0, 255, 200, 1);
    std::vector<OCRLine> lines;
    for (int r = 0; r < 5; ++r) {
        const int top = 40 + 30 * r;
        fill(image, 100, top, 1, 26);
        lines.push_back(line({word("word", 60, top + 8, 30, 14), word("x", 120, top + 8, 20, 14)}));
    }
    for (int r = 0; r < 2; ++r)
        lines.push_back(line({word("note", 20, 200 + 25 * r, 160, 14)}));
    int dropped = 0;
    EXPECT_EQ(StackedStrokes::removed({100}, image, lines, 120, 0.85, 14, 20, 2, dropped), (std::vector<double>{100}));
    EXPECT_EQ(dropped, 0);
}

// A two-row table: a header letter's descender over a digit's stem below it makes a column
// line that runs through the digit only ("Low fat | products"). Looked at from one word
// crossed, its ink shows letters; a drawn rule touching one word stays.
TEST(StackedStrokes, AStackThroughOneWordGoesWhenAskedFromOne)
{
    Image image = plain(200, 60);
    fill(image, 0, 2, 200, 1);
    fill(image, 0, 28, 200, 1);
    fill(image, 0, 56, 200, 1);
    fill(image, 100, 14, 1, 14);  // the descender, down to the rule
    fill(image, 100, 34, 1, 12);  // the digit's stem
    fill(image, 150, 2, 1, 55);   // a drawn rule
    const std::vector<OCRLine> lines{line({word("products", 101, 8, 60, 12)}),
                                     line({word("836", 90, 34, 30, 12), word("7", 140, 34, 15, 12)})};
    int dropped = 0;
    EXPECT_EQ(StackedStrokes::removed({100, 150}, image, lines, 30, 0.85, 14, 20, 2, dropped),
              (std::vector<double>{100, 150}));
    EXPECT_EQ(StackedStrokes::removed({100, 150}, image, lines, 30, 0.85, 14, 20, 1, dropped),
              (std::vector<double>{150}));
    EXPECT_EQ(dropped, 1);
}

// A table body shaded light grey on a white page, its rows parted by dark rules: the same
// letter stroke on each row (the "(" of "38 (24.7%)") with the shade between the strokes
// and the rules is no column line, while a drawn rule through the shade stays.
TEST(StackedStrokes, StrokesStackedOnAShadedBodyGo)
{
    Image image = plain(400, 220);
    fill(image, 10, 20, 180, 150, 238);
    std::vector<OCRLine> lines;
    for (int r = 0; r < 5; ++r) {
        const int top = 20 + 30 * r;
        fill(image, 10, top, 180, 1);
        fill(image, 100, top + 10, 1, 12);
        lines.push_back(line({word("(24.7%)", 98, top + 9, 40, 14), word("x", 140, top + 9, 20, 14)}));
    }
    fill(image, 150, 20, 1, 150);
    int dropped = 0;
    EXPECT_EQ(StackedStrokes::removed({100, 150}, image, lines, 90, 0.85, 14, 20, 1, dropped),
              (std::vector<double>{150}));
    EXPECT_EQ(dropped, 1);
}
