/*
 * Pins down how NumberPattern reads the shape of a number in a cell and how it finds cells that
 * break a column's common shape. shapeOf turns one text into a Shape or into nothing.
 * yenReadAsFour and outliers take a whole column of texts, and outliers returns positions in that
 * list. blankOutOfPlace judges a single text. Each test is a table of cases checked in a loop
 * under SCOPED_TRACE, so a failure names its case.
 */
#include "VozudOzev/Repair/NumberPattern.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

// As the cases fill it, a Shape holds the leading mark, the trailing mark, the decimal mark, the
// count of decimals, the group mark and the count of integer digits, with 0 for an absent mark. A
// lone comma before three digits counts as grouping ("1,234") unless the integer part is 0
// ("0,125"). A narrow no-break space gives a blank group mark, and a minus is not a leading mark.
// An unknown leading mark such as the guillemet becomes "?".
TEST(NumberPattern, ShapeOfReadsMarksSeparatorsAndGroups)
{
    using S = NumberPattern::Shape;
    const struct {
        const char* text;
        // Dates, times, codes, dashes and plain words give no shape at all, so the expected value
        // is nullopt.
        std::optional<S> want;
    } cases[] = {
        {"37,11", S{"", "", ',', 2, 0, 2}},
        {"3711", S{"", "", 0, 0, 0, 4}},
        {"1,234", S{"", "", 0, 0, ',', 4}},
        {"0,125", S{"", "", ',', 3, 0, 1}},
        {"6.127,86 €", S{"", "\u20AC", ',', 2, '.', 4}},
        {"$1,234.50", S{"$", "", '.', 2, ',', 4}},
        {"\u00A51,630", S{"\u00A5", "", 0, 0, ',', 4}},
        {"(1,042)", S{"(", ")", 0, 0, ',', 4}},
        {"-12.5 %", S{"", "%", '.', 1, 0, 2}},
        {"1\u202F234,56", S{"", "", ',', 2, ' ', 4}},
        {"43.842.500 \u20AB", S{"", "\u20AB", 0, 0, '.', 8}},
        {"27,84 EUR", S{"", "EUR", ',', 2, 0, 2}},
        {"12.05.2024", std::nullopt},
        {"12:30", std::nullopt},
        {"SKU-00123", std::nullopt},
        {"\u2014", std::nullopt},
        {"Y788", S{"Y", "", 0, 0, 0, 3}},
        {"\u00AB43.26", S{"?", "", '.', 2, 0, 2}},
        {"Total", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberPattern::shapeOf(c.text), c.want);
    }
}

// Three entries beginning with 4 are enough and two are not. Entries that are no number, such as
// "Total", are skipped, while brackets and groups still count. A ¥ read elsewhere in the column,
// percentages, or single digits keep the answer false.
TEST(NumberPattern, AColumnOfFoursIsAYenSignReadAsADigit)
{
    const struct {
        std::vector<std::string> texts;
        bool want;
    } cases[] = {
        {{"4665", "4410", "4467"}, true},
        {{"4,665", "(4410)", "Total", "4467"}, true},
        {{"4665", "4410"}, false},             // too few
        {{"4665", "5410", "4467"}, false},     // one begins otherwise
        {{"\u00A5665", "4410", "4467", "4123"}, false},  // the sign is read elsewhere
        {{"41.5%", "44.2%", "40.0%"}, false},  // percentages
        {{"4", "4", "4"}, false},              // single digits: counts
    };
    for (const auto& c : cases) {
        // Only the first text names the case when it fails.
        SCOPED_TRACE(c.texts.front());
        EXPECT_EQ(NumberPattern::yenReadAsFour(c.texts), c.want);
    }
}

// An index is the entry's position in the given list, and entries that give no shape still take up
// a position, as index 5 in the dash case shows. A mark shared by a quarter of the column is
// enough to flag the rest (two $ in eight), but one $ in four flags nothing. A lone "Y" among
// eight plain numbers flags every entry, itself included. Without a clear majority, or with only
// two entries, nothing is flagged.
TEST(NumberPattern, OutliersBreakWhatTheColumnShares)
{
    const struct {
        const char* name;
        std::vector<std::string> texts;
        // Expected indices are listed in ascending order.
        std::vector<size_t> want;
    } cases[] = {
        {"lost decimal comma", {"37,11", "12,50", "3711", "48,20", "9,99"}, {2}},
        {"lost decimal point", {"87.12", "8712", "5.40", "16.08"}, {1}},
        {"lost decimal point after a dollar sign", {"$72.11", "$7211", "$5.40", "$16.08"}, {1}},
        {"lost comma before a spaced percent sign", {"1,3 %", "13 %", "4,5 %", "2,0 %"}, {1}},
        {"lost euro sign and comma", {"2,19 \u20AC", "14,00 \u20AC", "219\u20AC", "1,05 \u20AC"}, {2}},
        {"yen read as a digit", {"\u00A5389", "\u00A51,630", "4389", "\u00A5250", "\u00A512"}, {2}},
        {"dropped yen", {"\u00A5389", "1,630", "\u00A5250", "\u00A512"}, {1}},
        {"lost group separator", {"(1,042)", "2,310", "(1042)", "1,507", "88"}, {2}},
        {"unbalanced bracket", {"(1,042", "2,310", "(88)"}, {0}},
        {"lost percent sign", {"12.5%", "3.1%", "45.0%", "7.2"}, {3}},
        {"yen read as a letter", {"\u00A5389", "Y788", "\u00A5250", "\u00A512"}, {1}},
        {"a currency a quarter shows", {"$12.00", "4.50", "$3.10", "7.25", "1.10", "2.20", "3.30", "4.40"},
         {1, 3, 4, 5, 6, 7}},
        {"one yen read as a letter is", {"1193", "13,965", "4565", "Y788", "46,271", "546", "2,104", "881"},
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"currency read as a stray symbol", {"\u00A5389", "#105", "250", "12", "7", "9", "11"}, {1}},
        {"numbered items are no amounts", {"#101", "#102", "#103", "#104"}, {}},
        {"one currency mark alone is no evidence", {"$12.00", "4.50", "3.10", "7.25"}, {}},
        {"a consistent column", {"37,11", "12,50", "3,99", "1.048,20"}, {}},
        {"negatives with minus are no outliers", {"-4.20", "3.10", "12.00", "-0.50"}, {}},
        {"blank before the percent sign run together", {"8,9 %", "11,4%", "40,8 %", "16,0 %"}, {1}},
        {"no blank before the percent sign anywhere", {"8,9%", "11,4%", "40,8%"}, {}},
        {"no clear majority", {"37,11", "3711", "12,5", "4"}, {}},
        {"too few to tell", {"37,11", "3711"}, {}},
        {"text and dashes are not counted", {"37,11", "\u2014", "n/a", "12,50", "3,99", "3711"}, {5}},
        {"short integers need no groups", {"1,234", "56", "7,890", "12,345"}, {}},
        // The grouped values show the point is a decimal one, so the short ones agree.
        {"three decimals beside grouped values", {"2.963", "147.299", "2,224.755", "3.054", "9,660.031"}, {}},
        {"three decimals, one lost its group", {"2,963.100", "1,147.299", "2224.755", "3,054.000"}, {2}},
        {"grouped integers stay grouped", {"2.963", "147.299", "1.234", "3.054"}, {}},
        {"a small point lost among other decimals", {"97.11", "425", "45.980", "74.1", "69.067", "40.6"}, {1}},
        {"a point lost among values with their errors", {"78.4 \u00B1 1.3", "1229", "44.804 \u00B1 0.517", "71.77 \u00B1 1.79", "60.41 \u00B1 2.14"}, {1}},
        {"counts beside their shares are no lost points", {"77", "15.6%", "29", "5.9%", "22", "4.4%", "12", "2.4%"}, {}},
        {"a comma's tail lost where the column groups with commas", {"90", "1", "22.500", "7,720,000", "2,870,000"}, {2}},
        {"a point as a decimal too leaves a lone point alone", {"0.5", "22.500", "7,720,000"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberPattern::outliers(c.texts), c.want);
    }
}

// A blank between digits is in place when it splits off groups of three, as in "1 000", "12
// 500,50", thin spaces or "-1 250 %". "1234 5" fails on both sides, with four digits before the
// blank and one after. A text holding a single number, like "Room 12", has no blank between digits
// to judge.
TEST(NumberPattern, ABlankBetweenDigitsOutOfPlaceGroupsNothing)
{
    const struct {
        const char* text;
        bool want;
    } cases[] = {
        {"1 1.7", true},       // a blank read between wide-set ones
        {"14.0 35.2", true},   // two values in one cell
        {"2 3", true},
        {"1 000", false},
        {"12 500,50", false},
        {"3\u2009400\u2009000", false},
        {"-1 250 %", false},
        {"1234 5", true},
        {"11.7", false},
        {"Room 12", false},    // no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberPattern::blankOutOfPlace(c.text), c.want);
    }
}
