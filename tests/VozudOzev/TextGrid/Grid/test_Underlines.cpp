#include "VozudOzev/TextGrid/Grid/Underlines.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

// Two cells of links in a ruled table, x 10..110 and 110..210, text 12 px high: "alpha beta"
// under "gamma", their underlines at y 34 (cells' text to their edges, the line nearly across
// the table); the edge of a box round "gamma" alone at y 37, a padding under its text; a row
// rule at y 50 from border to border; under it "delta" underlined at y 64 only under its
// letters' left part.
struct Page {
    Image image = plain(220, 80);
    std::vector<OCRLine> lines;
};

OCRWord word(const char* text, double x, double w, double y)
{
    return OCRWord{text, BBox{x, y, w, 12}, 0.9};
}

Page page()
{
    Page p;
    fill(p.image, 10, 5, 200, 1, 90);
    fill(p.image, 10, 5, 1, 70, 90);
    fill(p.image, 110, 5, 1, 70, 90);
    fill(p.image, 209, 5, 1, 70, 90);
    // Letters' stand-ins: blocks with blanks between them.
    for (int x = 12; x < 108; x += 6)
        fill(p.image, x, 20, 4, 12, 0);
    for (int x = 113; x < 207; x += 6)
        fill(p.image, x, 20, 4, 12, 0);
    fill(p.image, 12, 34, 96, 1, 30);   // "alpha beta", broken nowhere
    fill(p.image, 113, 34, 94, 1, 30);  // "gamma"
    fill(p.image, 113, 37, 94, 1, 90);  // the box's edge
    fill(p.image, 10, 50, 200, 1, 90);  // the row rule
    for (int x = 12; x < 80; x += 6)
        fill(p.image, x, 52, 4, 10, 0);
    fill(p.image, 12, 64, 30, 1, 30);  // under "delta"'s first letters only
    OCRLine top;
    top.words = {word("alpha", 12, 46, 20), word("beta", 64, 44, 20), word("gamma", 113, 94, 20)};
    OCRLine below;
    below.words = {word("delta", 12, 68, 52)};
    p.lines = {top, below};
    return p;
}

TEST(Underlines, OnlyUnderlinesUnderTheirWordsNeverRules)
{
    const Page p = page();
    const BBox extent{10, 5, 200, 70};
    struct Case {
        double y;
        bool underline;
        const char* what;
    };
    for (const Case& c : {Case{34, true, "links' underlines, one per cell, nearly across the table"},
                          Case{37, false, "a box's edge a padding under its text"},
                          Case{50, false, "a rule from border to border"},
                          Case{64, false, "a line under part of a word only"},
                          Case{42, false, "no line at all"}})
        EXPECT_EQ(Underlines::only(p.image, p.lines, extent, c.y, 12, 120), c.underline) << c.what;
    // Without the words read above it, the same line stands apart from text: a rule.
    EXPECT_FALSE(Underlines::only(p.image, {p.lines[1]}, extent, 34, 12, 120));
    // Nor where the line runs along more than its thin runs: the rest of it is no underline.
    EXPECT_FALSE(Underlines::only(p.image, p.lines, extent, 34, 12, 195));
}

// Cells drawn as boxes of their own, their words filling them to a pixel of their sides: the
// boxes' feet start and end where the words do, just under them, yet the sides rise from
// their ends, as no underline's letters do.
TEST(Underlines, TheFootOfBoxesTheirWordsFillIsNoUnderline)
{
    Image image = plain(130, 40);
    OCRLine line;
    for (int left : {10, 66}) {
        fill(image, left, 5, 1, 20, 90);  // the box's sides
        fill(image, left + 50, 5, 1, 20, 90);
        fill(image, left, 5, 51, 1, 90);  // its top and foot
        fill(image, left, 24, 51, 1, 90);
        for (int x = left + 2; x < left + 48; x += 6)
            fill(image, x, 10, 4, 12, 0);
        line.words.push_back(word("FALSE", left + 2, 46, 10));
    }
    const BBox extent{10, 5, 107, 20};
    EXPECT_FALSE(Underlines::only(image, {line}, extent, 24, 12, 60));
    // The same feet without sides: underlines.
    Image open = plain(130, 40);
    for (int left : {10, 66}) {
        fill(open, left + 2, 24, 47, 1, 90);
        for (int x = left + 2; x < left + 48; x += 6)
            fill(open, x, 10, 4, 12, 0);
    }
    EXPECT_TRUE(Underlines::only(open, {line}, extent, 24, 12, 60));
    // Dark underlines whose first pixel, blended with a pale column rule they touch, is as
    // grey as the rule: the rule is no side of theirs.
    Image ruled = open;
    for (int left : {10, 66}) {
        fill(ruled, left, 0, 1, 40, 100);
        fill(ruled, left + 2, 24, 47, 1, 20);
        fill(ruled, left + 1, 24, 1, 1, 90);
    }
    EXPECT_TRUE(Underlines::only(ruled, {line}, extent, 24, 12, 60));
}

}  // namespace
