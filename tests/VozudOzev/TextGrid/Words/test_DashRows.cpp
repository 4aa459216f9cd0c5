#include "VozudOzev/TextGrid/Words/DashRows.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

// Two rows of words 20 px tall, columns starting at x 20 and x 150, and a blank row's band
// between them whose middle (y 70) the rule finder took for a rule; `draw` puts the ink there.
TEST(DashRows, OnlyRunsStartingEachColumnAloneInTheBandAreDashes)
{
    struct Case {
        const char* what;
        void (*draw)(Image&);
        std::vector<std::string> expected;  // the words read, none when the rule stays
    };
    const std::vector<Case> cases{
        {"em dashes typed in both cells", [](Image& i) { fill(i, 20, 69, 70, 2); fill(i, 150, 69, 188, 2); },
         {"\u2014\u2014\u2014", "\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014"}},
        {"a hyphen after the em dashes",
         [](Image& i) { fill(i, 20, 69, 47, 2); fill(i, 69, 68, 7, 3); fill(i, 150, 69, 47, 2); },
         {"\u2014\u2014-", "\u2014\u2014"}},
        {"a rule drawn across the table", [](Image& i) { fill(i, 10, 69, 370, 2); }, {}},
        {"cell borders a few pixels apart", [](Image& i) { fill(i, 10, 69, 132, 2); fill(i, 146, 69, 234, 2); }, {}},
        {"runs crossed by a column's bar",
         [](Image& i) { fill(i, 20, 69, 70, 2); fill(i, 150, 69, 188, 2); fill(i, 120, 55, 2, 30); }, {}},
        {"a thick bar, no stroke of the text", [](Image& i) { fill(i, 20, 64, 70, 12); fill(i, 150, 64, 188, 12); },
         {}},
        {"runs starting away from the columns' text",
         [](Image& i) { fill(i, 40, 69, 50, 2); fill(i, 170, 69, 168, 2); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(400, 140);
        c.draw(image);
        const std::vector<OCRLine> lines{line({word("name", 20, 20, 60, 20), word("description", 150, 20, 150, 20)}),
                                         line({word("other", 20, 100, 60, 20), word("text", 150, 100, 60, 20)})};
        std::vector<double> rules{70};
        const std::vector<OCRLine> found =
            DashRows::read(lines, rules, image.grey(), image.width, image.height, 10, 380, 20, {});
        std::vector<std::string> read;
        for (const OCRLine& l : found)
            for (const OCRWord& w : l.words) {
                read.push_back(w.text);
                EXPECT_TRUE(w.rewritten);
            }
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(rules.empty(), !c.expected.empty());
    }
}

// The lines found go in between the rows they stand between.
TEST(DashRows, FoundLinesGoInReadingOrder)
{
    std::vector<OCRLine> lines{line({word("a", 20, 20, 10, 20)}), line({word("b", 20, 100, 10, 20)})};
    DashRows::insert(lines, {line({word("\u2014", 20, 60, 20, 20)})});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].words.front().text, "\u2014");
}
