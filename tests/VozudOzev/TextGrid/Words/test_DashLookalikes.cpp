/*
 * Checks that DashLookalikes::restore turns a mark cell whose ink is one level bar at the middle
 * of the row's text into a dash: an em dash when the bar is long, a hyphen when it is short.
 * Underscores below the baseline, two-bar equals signs, ditto marks, points, asterisks and words
 * stay as read. row() builds a one-row, two-column table whose reference word gives the text's
 * band, and each case checks the last cell's text.
 */
#include "VozudOzev/TextGrid/Words/DashLookalikes.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

// One row: a word box at x 10..60 and a mark cell at x 100.., text from y 20 to 34 (the
// baseline); the mark's ink drawn by `draw`.
template <typename Draw>
Table row(const char* mark, Draw draw, Image& image, bool word = true)
{
    // The image is reset here so the canvas always matches the table built with it.
    image = plain(200, 60);
    Table t;
    t.rows = 1;
    t.cols = 2;
    // With no word, the row has nothing to measure against, and that case expects the underscore
    // to stay.
    if (word) {
        // This word ink spans y 20 to 34, so the text's middle is near y 27, where the dash bars
        // of the cases are drawn.
        fill(image, 10, 20, 50, 14, 40);
        Cell w{0, 0, 1, 1, "Word"};
        w.bbox = BBox{10, 20, 50, 14};
        t.cells.push_back(w);
    }
    draw(image);
    Cell m{0, 1, 1, 1, mark};
    // The box is 16 px wide in every case, so a short bar's length shows only in its ink.
    m.bbox = BBox{100, 26, 16, 4};
    // The mark cell is pushed last so that t.cells.back() in the test always finds it.
    t.cells.push_back(m);
    return t;
}

}  // namespace

TEST(DashLookalikes, OneLevelBarAtTheTextsMiddleIsADash)
{
    struct Case {
        const char* what;
        const char* read;
        void (*draw)(Image&);
        const char* expected;
        bool word = true;
    };
    // In the small-print case, the last argument of fill gives the second row a much paler ink
    // (200 against 40) than the first.
    const std::vector<Case> cases{
        {"em dash read as an underscore", "_", [](Image& i) { fill(i, 100, 27, 16, 2, 40); }, "\u2014"},
        {"em dash read as equals", "=", [](Image& i) { fill(i, 100, 27, 16, 2, 40); }, "\u2014"},
        {"short bar read as an underscore", "_", [](Image& i) { fill(i, 100, 27, 5, 2, 40); }, "-"},
        {"underscore below the baseline", "_", [](Image& i) { fill(i, 100, 36, 16, 2, 40); }, "_"},
        {"equals with two bars", "=", [](Image& i) { fill(i, 100, 25, 16, 2, 40); fill(i, 100, 30, 16, 2, 40); },
         "="},
        {"no other text in the row to measure against", "_", [](Image& i) { fill(i, 100, 27, 16, 2, 40); }, "_",
         false},
        {"em dash read with a speck after it", "_.", [](Image& i) { fill(i, 100, 27, 16, 2, 40); }, "\u2014"},
        {"thin em dash read as a quote", "\"", [](Image& i) { fill(i, 100, 27, 16, 1, 40); }, "\u2014"},
        {"a ditto mark stays", "\"", [](Image& i) { fill(i, 104, 21, 2, 5, 40); fill(i, 109, 21, 2, 5, 40); }, "\""},
        {"a word is never touched", "Word", [](Image& i) { fill(i, 100, 27, 16, 2, 40); }, "Word"},
        {"short bar of small print over two rows, one pale, read as a point", ".",
         [](Image& i) { fill(i, 100, 27, 3, 1, 40); fill(i, 100, 28, 3, 1, 200); }, "-"},
        {"a point on the baseline stays", ".", [](Image& i) { fill(i, 100, 32, 2, 2, 40); }, "."},
        {"a raised asterisk stays", "*", [](Image& i) { fill(i, 100, 20, 3, 3, 40); }, "*"},
    };
    for (const Case& c : cases) {
        Image image;
        Table t = row(c.read, c.draw, image, c.word);
        // 14 is the text height, matching the reference word's 14 px box.
        DashLookalikes::restore(t, image, 14);
        EXPECT_EQ(t.cells.back().text, c.expected) << c.what;
    }
}
