/*
 * Checks what SeparatorInk reads from the ink between digits of numbers drawn in NumberFixtures
 * columns, each column an image with a box and a text per row. marks gives the drawn marks in a
 * box as a string, or nullopt. contradicts compares the marks a text writes, taken by
 * NumberPattern::writtenMarks, with those drawn marks. blanks counts group blanks, given the
 * digits from NumberRules::digitsOf.
 */
#include "Support/NumberFixtures.hpp"

#include "VozudOzev/Repair/NumberPattern.hpp"
#include "VozudOzev/Repair/NumberRules.hpp"
#include "VozudOzev/Repair/SeparatorInk.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport;

TEST(SeparatorInk, CountsTheMarksBetweenDigitsAsDrawn)
{
    // Every row of every listed column must give marks, and its text's own marks must not
    // contradict them.
    for (const char* name : {"comma", "comma-small", "point", "euro", "yen", "brackets", "minus", "minus-small"}) {
        const NumberFixtures::Column column = NumberFixtures::column(name);
        for (size_t i = 0; i < column.texts.size(); ++i) {
            SCOPED_TRACE(std::string(name) + " " + column.texts[i]);
            const std::optional<std::string> marks = SeparatorInk::marks(column.image, column.boxes[i]);
            // A missing result stops the row here, since the lines after it dereference marks.
            ASSERT_TRUE(marks);
            const std::string written = NumberPattern::writtenMarks(column.texts[i]);
            EXPECT_FALSE(SeparatorInk::contradicts(written, *marks)) << "marks " << *marks;
            // The same ink contradicts a reading that lost its last mark.
            if (!written.empty()) {
                EXPECT_TRUE(SeparatorInk::contradicts(written.substr(0, written.size() - 1), *marks));
            }
        }
    }
}

TEST(SeparatorInk, TellsACommaFromAPointWhereTheyAreLarge)
{
    EXPECT_EQ(SeparatorInk::marks(NumberFixtures::column("comma").image, {12, 14, 52, 15}), ",");
    EXPECT_EQ(SeparatorInk::marks(NumberFixtures::column("point").image, {12, 14, 52, 13}), ".");
    // Read from the table: a point written where a comma is drawn contradicts, two unsure "?"
    // marks agree with two written ones, an empty reading contradicts any drawn mark, a reading
    // lacking a drawn minus contradicts, and more marks written than drawn can agree.
    const struct {
        const char* written;
        const char* marks;
        bool want;
    } cases[] = {
        {".", ",", true},
        {".,", "??", false},
        {"", "-", true},
        {"-.", ".", false},     // a minus can touch its digit
        {",,", ",", false},     // so can a separator
        {"", "?", true},
        {".", "-.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.written) + " against " + c.marks);
        EXPECT_EQ(SeparatorInk::contradicts(c.written, c.marks), c.want);
    }
}

TEST(SeparatorInk, TooLittleInkTellsNothing)
{
    const NumberFixtures::Column dash = NumberFixtures::column("dash");
    // Both the dash fixture's first box and a box at 500, 500 give nullopt rather than an empty
    // string.
    EXPECT_EQ(SeparatorInk::marks(dash.image, dash.boxes[0]), std::nullopt);
    EXPECT_EQ(SeparatorInk::marks(dash.image, {500, 500, 20, 20}), std::nullopt);
}

TEST(SeparatorInk, SeesAThinSpaceBetweenDigitGroupsAndNoneBetweenCloseDigits)
{
    // Expected blanks per row: the thin-space rows give one group blank each and two in the last,
    // the no-space rows none.
    const struct {
        const char* fixture;
        std::vector<int> want;
    } cases[] = {
        {"thin-space", {1, 1, 1, 2}},
        {"no-space", {0, 0, 0, 0}},  // ones stand off centre in their cells: no blank for it
    };
    for (const auto& c : cases) {
        const NumberFixtures::Column column = NumberFixtures::column(c.fixture);
        for (size_t i = 0; i < column.texts.size(); ++i) {
            SCOPED_TRACE(column.texts[i]);
            EXPECT_EQ(SeparatorInk::blanks(column.image, column.boxes[i], NumberRules::digitsOf(column.texts[i])), c.want[i]);
        }
    }
    // Three digits never hold a group blank; a box of other glyphs tells nothing.
    const NumberFixtures::Column thin = NumberFixtures::column("thin-space");
    // Given "100" for a box of the thin-space column, blanks answers nullopt, not zero.
    EXPECT_EQ(SeparatorInk::blanks(thin.image, thin.boxes[0], "100"), std::nullopt);
    EXPECT_EQ(SeparatorInk::blanks(NumberFixtures::column("euro").image, NumberFixtures::column("euro").boxes[1], "612786"),
              std::nullopt);
}
