#include "VozudOzev/TextGrid/Grid/ClearGapEdges.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using Band = TextGridEngine::Band;

namespace {

TextSegment seg(const std::string& text, double x, double w)
{
    return {text, BBox{x, 0, w, 12}, 1};
}

}  // namespace

TEST(ClearGapEdges, EdgeAFewRowsCrossMovesIntoTheBlankAllRowsLeave)
{
    // A style column whose longest value ("Condensed Bold Italic") ends two characters short
    // of the format column: the shared gaps, tolerating that one row, put the edge at 424,
    // inside "Italic".
    const std::vector<TextGridEngine::Row> rows{
        {seg("Sans", 15, 60), seg("Bold", 255, 37), seg("TrueType", 484, 78)},
        {seg("Sans", 15, 60), seg("Condensed", 255, 87), seg("Oblique", 355, 68), seg("TrueType", 484, 78)},
        {seg("Serif", 15, 60), seg("Condensed", 255, 87), seg("Bold", 355, 37), seg("Italic", 405, 57),
         seg("TrueType", 484, 78)},
        {seg("Mono", 15, 60), seg("Roman", 255, 48), seg("CFF", 484, 28)},
    };
    const struct {
        const char* what;
        std::vector<Band> columns;
        std::vector<Band> want;
        int moved;
    } cases[] = {
        {"an edge inside a word moves to the blank", {{10, 214}, {214, 424}, {424, 565}},
         {{10, 214}, {214, 473}, {473, 565}}, 1},
        {"an edge in a blank stays", {{10, 214}, {214, 470}, {470, 565}}, {{10, 214}, {214, 470}, {470, 565}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int moved = 0;
        const std::vector<Band> out = ClearGapEdges::settled(c.columns, rows, 8, moved);
        EXPECT_EQ(moved, c.moved);
        ASSERT_EQ(out.size(), c.want.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].lo, c.want[i].lo, 1.5);
            EXPECT_NEAR(out[i].hi, c.want[i].hi, 1.5);
        }
    }
}

TEST(ClearGapEdges, EdgeWithoutABlankBesideItStays)
{
    // A value running across the whole gap into the next column's text: no blank is left, so
    // the edge stays for the later passes to judge.
    const std::vector<TextGridEngine::Row> rows{
        {seg("a", 0, 40), seg("b", 60, 40)},
        {seg("c", 0, 40), seg("d", 60, 40)},
        {seg("long value", 0, 80), seg("e", 82, 18)},
    };
    int moved = 0;
    const std::vector<Band> columns{{0, 50}, {50, 100}};
    EXPECT_EQ(ClearGapEdges::settled(columns, rows, 8, moved), columns);
    EXPECT_EQ(moved, 0);
}
