#include "VozudOzev/Platform/InkMask.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::Canvas;

// Two glyphs with an underline run through them: the underline's row joins them into one run
// unless rows inked right across are left out.
TEST(InkMask, ColumnRunsLeaveOutRowsInkedAcross)
{
    Image image = plain(40, 20, 250);
    fill(image, 10, 4, 4, 10, 20);
    fill(image, 20, 4, 5, 10, 20);
    fill(image, 8, 16, 20, 1, 20);
    const InkMask mask = InkMask::of(image, BBox{5, 2, 30, 16}, 0.5);
    const auto whole = mask.columnRuns();
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].from, 8);
    EXPECT_EQ(whole[0].to, 28);
    const auto glyphs = mask.columnRuns(0.5);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].from, 10);
    EXPECT_EQ(glyphs[0].to, 14);
    EXPECT_EQ(glyphs[1].from, 20);
    EXPECT_EQ(glyphs[1].to, 25);
}
