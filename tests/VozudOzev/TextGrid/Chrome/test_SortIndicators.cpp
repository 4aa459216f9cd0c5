#include "VozudOzev/TextGrid/Chrome/SortIndicators.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;

// Word boxes as the reading gave them on Qt and GTK headers with a sorted column.
TEST(SortIndicators, StrayArrowAfterAHeaderWordOnly)
{
    const struct {
        const char* what;
        std::vector<OCRLine> lines;
        int removed;
        std::string firstLine;
    } cases[] = {
        {"Qt arrow read as a digit",
         {line({word("Ref.", 137, 11, 22, 10), word("7", 176, 13, 7, 4)}), line({word("Price", 208, 11, 31, 10)}),
          line({word("1", 9, 33, 6, 9), word("David", 24, 32, 36, 10)})},
         1,
         "Ref."},
        // The reading starts a line at the arrow; the word before it is on another line.
        {"GTK arrow opening a line",
         {line({word("N", 18, 7, 8, 9), word("am", 29, 9, 20, 7), word("e", 52, 9, 7, 6)}),
          line({word("w", 79, 9, 9, 5), word("Price", 106, 6, 37, 9)}),
          line({word("Victor", 15, 31, 39, 10), word("Hugo", 58, 32, 32, 12)})},
         1,
         "N am e"},
        // Small letters close to their word, and a lone mark in a data row, stay.
        {"letters and data kept",
         {line({word("Net", 119, 12, 22, 9), word("x", 144, 15, 6, 5)}), line({word("Qty", 200, 12, 22, 9)}),
          line({word("Pen", 119, 40, 22, 9), word("x", 170, 43, 6, 5)})},
         0,
         "Net x"},
        // A small letter opening a header phrase, far from the column before it.
        {"letter opening a phrase kept",
         {line({word("b", 90, 12, 6, 6)}), line({word("a", 160, 12, 6, 6), word("AND", 170, 9, 25, 9), word("b", 199, 12, 6, 6)}),
          line({word("TRUE", 90, 40, 30, 9)})},
         0,
         "b"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SortIndicators::remove(c.lines, 10), c.removed);
        EXPECT_EQ(c.lines.front().text, c.firstLine);
    }
}

// A stray one-character word in the header row whose ink closes in a bit of page is a letter
// (the "b" of a column headed "b"); a mark's ink, a filled triangle or an open chevron,
// closes in none.
TEST(SortIndicators, StrayWordWhoseInkClosesInPageStays)
{
    const struct {
        const char* what;
        std::vector<BBox> ink;
        int removed;
    } cases[] = {
        {"filled triangle", {{176, 13, 7, 1}, {177, 14, 5, 1}, {178, 15, 3, 1}, {179, 16, 1, 1}}, 1},
        {"open chevron", {{176, 13, 1, 2}, {177, 15, 1, 2}, {178, 17, 1, 1}, {179, 15, 1, 2}, {180, 13, 1, 2}}, 1},
        {"letter b", {{176, 12, 1, 6}, {176, 14, 5, 1}, {176, 17, 5, 1}, {180, 14, 1, 4}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = TestSupport::Canvas::plain(260, 50);
        for (const BBox& b : c.ink)
            TestSupport::Canvas::fill(image, static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.w),
                                      static_cast<int>(b.h), 0);
        std::vector<OCRLine> lines{line({word("Ref.", 137, 11, 22, 10), word("7", 175, 12, 7, 6)}),
                                   line({word("Price", 208, 11, 31, 10)}),
                                   line({word("1", 9, 33, 6, 9), word("David", 24, 32, 36, 10)})};
        EXPECT_EQ(SortIndicators::remove(lines, image, 10), c.removed);
    }
}

// Marks drawn beside the header's labels, whatever the reading made of them.
TEST(SortIndicators, DrawnTrianglesBesideHeaderLabelsOnly)
{
    using Rows = std::vector<int>;  // ink width per pixel row, centred; 0 is a blank row
    const struct {
        const char* what;
        Rows rows;
        bool hollow;  // two strokes per row, as a "v"
        double y;     // where the mark stands: 12 beside the header, 42 in a data row
        int removed;
        const char* label = "Name";  // the header label before the mark
        int glued = 0;  // the mark read inside the label's word: -1 at its start, 1 at its end
        const char* trimmed = "Name";  // the glued word once the mark is out
    } cases[] = {
        {"one triangle pointing down", {8, 6, 4, 2}, false, 12, 1},
        {"a pair pointing apart", {2, 4, 6, 8, 0, 0, 8, 6, 4, 2}, false, 10, 1},
        {"a hollow v", {8, 8, 6, 4}, true, 12, 0},
        {"a bar", {8, 8, 8}, false, 12, 0},
        {"a triangle in a data row", {8, 6, 4, 2}, false, 42, 0},
        {"beside the number column's #", {8, 6, 4, 2}, false, 12, 1, "#"},
        {"beside a sign that is no label", {8, 6, 4, 2}, false, 12, 0, "%"},
        {"a pair glued before the label", {2, 4, 6, 8, 0, 0, 8, 6, 4, 2}, false, 10, 1, "+*Name", -1},
        {"a triangle glued after the label", {8, 6, 4, 2}, false, 12, 1, "Name*", 1},
        // One triangle is one character: the word's own dot before it stays.
        {"a triangle glued after a dot", {8, 6, 4, 2}, false, 12, 1, "No.~", 1, "No."},
        {"a hollow v glued before the label", {8, 8, 6, 4}, true, 12, 0, "vName", -1},
        {"a pair glued in a data row", {2, 4, 6, 8, 0, 0, 8, 6, 4, 2}, false, 42, 0, "+*Name", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = TestSupport::Canvas::plain(200, 80);
        const int top = static_cast<int>(c.y);
        for (size_t r = 0; r < c.rows.size(); ++r) {
            const int w = c.rows[r];
            const int y = top + static_cast<int>(r);
            if (w == 0)
                continue;
            if (c.hollow) {
                TestSupport::Canvas::fill(image, 68 - w / 2, y, 1, 1, 0);
                TestSupport::Canvas::fill(image, 68 + w / 2 - 1, y, 1, 1, 0);
            } else {
                TestSupport::Canvas::fill(image, 68 - w / 2, y, w, 1, 0);
            }
        }
        const double markH = static_cast<double>(c.rows.size());
        std::vector<OCRLine> lines{
            line({word("Monthly", 20, 0, 45, 10), word("sales", 70, 0, 30, 10)}),
            line({word(c.label, 20, 10, 40, 10), word("Price", 130, 10, 30, 10)}),
            line({word("Anna", 20, 40, 30, 10), word("12", 130, 40, 14, 10)}),
        };
        const size_t at = c.y < 30 ? 1 : 2;
        if (c.glued == 0) {
            lines[at].words.insert(lines[at].words.begin() + 1, word("w", 64, c.y, 8, markH));
            EXPECT_EQ(SortIndicators::removeDrawn(lines, image, 10), c.removed);
            continue;
        }
        // Letters (strokes a pixel apart) a blank of 4 pixels from the mark, one box over both.
        const int letters = c.glued < 0 ? 76 : 36;
        for (int x = letters; x < letters + 24; x += 3)
            TestSupport::Canvas::fill(image, x, top, 2, 8, 0);
        const double from = c.glued < 0 ? 64 : 36;
        lines[at].words.front() = word(c.label, from, c.y - 1, 36, 11);
        const OCRWord before = lines[at].words.front();
        EXPECT_EQ(SortIndicators::removeDrawn(lines, image, 10), c.removed);
        const OCRWord& after = lines[at].words.front();
        EXPECT_EQ(after.text, c.removed ? c.trimmed : c.label);
        // The box keeps the letters only.
        EXPECT_EQ(after.bbox.x, c.removed && c.glued < 0 ? letters : before.bbox.x);
        EXPECT_EQ(after.bbox.maxX(), c.removed && c.glued > 0 ? letters + 23 : before.bbox.maxX());
    }
}
