/*
 * Tests AlignedGapColumns::gaps, which takes rows of text segments grouped into runs and returns
 * the x of a blank that every row leaves, with the text after it starting in line. It gives
 * nothing when a row has another word space as wide, the same word stands before the blank in
 * every row, the starts after the blank are ragged, or there is a single row.
 */
#include "VozudOzev/TextGrid/Grid/AlignedGapColumns.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using Row = TextGridEngine::Row;

namespace {

// Segments all sit at y 0 and are 12 px tall, so the rows differ only in their x spans.
TextSegment w(const std::string& text, double x, double width)
{
    return {text, BBox{x, 0, width, 12}, 1};
}

}  // namespace

TEST(AlignedGapColumns, BlankEveryRowLeavesWithEdgesLinedUpIsAColumnGap)
{
    const struct {
        const char* what;
        std::vector<std::vector<Row>> rows;
        std::vector<double> gaps;
    } cases[] = {
        {"right-aligned keywords one word space before left-aligned names",
         {{{w("struct", 18, 47), w("Window", 70, 60)}},
          {{w("struct", 18, 47), w("WindowClass", 70, 95)}},
          {{w("enum", 27, 38), w("PolicyType", 70, 85)}}},
         {67.5}},
        {"labels whose blank is a little wider than their own word spaces",
         {{{w("Description:", 22, 100)}, {w("Clickstream", 175, 90), w("logging", 271, 55)}},
          {{w("Module", 22, 60), w("Identifier:", 88, 78), w("usertrack", 175, 137)}},
          {{w("Source", 22, 58), w("File:", 86, 34)}, {w("mod_usertrack.c", 175, 128)}}},
         {170.5}},
        {"a row's other word space as wide as the blank",
         {{{w("struct", 18, 47), w("Window", 70, 60)}},
          {{w("enum", 27, 38), w("Policy", 70, 45), w("Type", 120, 30)}}},
         {}},
        {"the same word before the blank in every row",
         {{{w("the", 10, 24), w("cat", 40, 24)}}, {{w("the", 10, 24), w("dog", 40, 26)}}},
         {}},
        {"no edge lined up right of the blank",
         {{{w("struct", 18, 47), w("Window", 70, 60)}}, {{w("enum", 27, 38), w("Type", 80, 30)}}},
         {}},
        {"a single row", {{{w("struct", 18, 47), w("Window", 70, 60)}}}, {}},
    };
    // A gap's x is the midpoint between the furthest end before the blank and the lined-up start
    // after it: "struct" ends at 65 and the names start at 70, giving 67.5; "Identifier:" ends at
    // 166 and the next start is 175, giving 170.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AlignedGapColumns::gaps(c.rows, 12, {}), c.gaps);
    }
}
