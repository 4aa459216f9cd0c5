#include "VozudOzev/TextGrid/Words/MinusSigns.hpp"
#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"
#include "VozudOzev/TextGrid/Words/TextChanges.hpp"

#include "Support/ScreenFixtures.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
namespace ScreenFixtures = TestSupport::ScreenFixtures;

// A browser's report table (tools/fixtures/make_dash_tables.py) with minus signs, a
// hyphen-minus number and hyphenated codes, all read as hyphens: the minus signs come
// back, flagged as changed; the hyphens stay.
TEST(MinusSigns, AMinusIsToldFromAHyphenByItsWidth)
{
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(ScreenFixtures::lines("dash-kinds"),
                                                                ScreenFixtures::image("dash-kinds"), notes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows, 5);
    ASSERT_EQ(t->cols, 5);
    const struct {
        int row, col;
        const char* text;
        bool flagged;
    } cases[] = {
        {1, 3, "\u221242", true},  // "−4.2", its point lost by the reading
        {3, 3, "\u22120.8", true},
        {2, 3, "-3.5", false},
        {2, 4, "B-7", false},
        {3, 4, "C-305", false},
        {4, 4, "D-4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto cell = std::find_if(t->cells.begin(), t->cells.end(),
                                       [&](const Cell& x) { return x.row == c.row && x.col == c.col; });
        ASSERT_NE(cell, t->cells.end());
        EXPECT_EQ(cell->text, c.text);
        if (c.flagged)
            EXPECT_LE(cell->confidence.value_or(1), TextChanges::flaggedConfidence);
    }
}

TEST(MinusSigns, CellsWithoutInkOrNumbersAreLeftAlone)
{
    Table t;
    t.rows = 1;
    t.cols = 3;
    Cell a;
    a.text = "-4.2";  // no box
    Cell b;
    b.col = 1;
    b.text = "A-12";
    b.bbox = BBox{0, 0, 10, 10};
    Cell c;
    c.col = 2;
    c.text = "-4.2";
    c.bbox = BBox{5, 5, 40, 12};  // over a blank page
    t.cells = {a, b, c};
    EXPECT_EQ(MinusSigns::restore(t, Image(60, 30)), 0);
    EXPECT_EQ(t.cells[2].text, "-4.2");
}
