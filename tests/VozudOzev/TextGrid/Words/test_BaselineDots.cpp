/*
 * Checks that BaselineDots::read rewrites a cell read as a quote mark or "u" into dots only when
 * its ink is small specks resting on the row's baseline. Each case paints a fresh canvas with the
 * "Finland" ink that sets the baseline and then the cell's own ink. It then checks the cell's
 * text, the returned count, the rewritten flag and the lowered confidence.
 */
#include "VozudOzev/TextGrid/Words/BaselineDots.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

// A row "Finland" (top at y 10, text 12 px tall, so its baseline at y 22) beside a cell
// whose ink `draw` puts at x 100 and was read as `read`.
TEST(BaselineDots, OnlySpecksOnTheBaselineAreDots)
{
    struct Case {
        const char* what;
        const char* read;
        void (*draw)(Image&);
        const char* expected;
    };
    const std::vector<Case> cases{
        {"two dots read as a quote mark", "\"", [](Image& i) { fill(i, 100, 20, 2, 2); fill(i, 105, 20, 2, 2); }, ".."},
        {"two dots read as u", "u", [](Image& i) { fill(i, 100, 20, 2, 2); fill(i, 105, 20, 2, 2); }, ".."},
        {"three dots read as a quote mark", "\u201C",
         [](Image& i) { fill(i, 100, 20, 2, 2); fill(i, 104, 20, 2, 2); fill(i, 108, 20, 2, 2); }, "..."},
        {"a quote mark at the top stays", "\"", [](Image& i) { fill(i, 100, 10, 1, 4); fill(i, 103, 10, 1, 4); }, "\""},
        {"a u stays", "u",
         [](Image& i) { fill(i, 100, 15, 2, 7); fill(i, 105, 15, 2, 7); fill(i, 100, 20, 7, 2); }, "u"},
        {"one stop stays", ".", [](Image& i) { fill(i, 100, 20, 2, 2); }, "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new image for each case keeps one case's ink from leaking into the next.
        Image image = plain(200, 40);
        fill(image, 10, 10, 40, 12);
        c.draw(image);
        // The cell's box runs from y 15 to 22, so its foot meets the baseline. Its confidence
        // starts at 0.9 so that a drop to 0.5 or lower shows.
        std::vector<OCRLine> lines{line({word("Finland", 10, 10, 40, 12)}), line({word(c.read, 100, 15, 9, 7, 0.9)})};
        // 12 is the text height, the same as the "Finland" word's.
        const int changed = BaselineDots::read(lines, image, 12, BaselineDots::Tuning{});
        const OCRWord& w = lines[1].words[0];
        EXPECT_EQ(w.text, c.expected);
        // Only one word can change, so the count is 1 exactly when the expected text differs from
        // what was read.
        EXPECT_EQ(changed, std::string(c.expected) != c.read ? 1 : 0);
        EXPECT_EQ(w.rewritten, changed == 1);
        if (changed)
            EXPECT_LE(w.confidence, 0.5);
    }
}
