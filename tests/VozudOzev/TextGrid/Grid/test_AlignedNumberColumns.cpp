/*
 * Tests AlignedNumberColumns. cuts returns the x of each cut between values lined up across rows
 * inside the given bands, and isNumber tells which texts count as numbers. The cases show that two
 * rows of counts alone give no cuts. Values must vary from row to row and line up at one edge.
 * Units after amounts, thousands written apart and prose give none, and a label row over the
 * counts adds none.
 */
#include "VozudOzev/TextGrid/Grid/AlignedNumberColumns.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using Band = TextGridEngine::Band;
using Words = std::vector<TextSegment>;

namespace {

TextSegment w(const std::string& text, double x, double width)
{
    // Segments are 16 px tall, matching the 16 passed to cuts.
    return {text, BBox{x, 0, width, 16}, 1};
}

// Three columns of right-aligned counts, figures 11 px wide, a 7 px word space between them;
// the single figure in the last row stands a space short of the column's end.
const std::vector<Words> counts = {
    {w("20", 121, 23), w("35", 151, 23), w("45", 181, 22)},
    {w("50", 122, 22), w("50", 152, 22), w("50", 182, 21)},
    {w("6", 127, 11), w("17", 153, 21), w("26", 181, 23)},
};

}  // namespace

TEST(AlignedNumberColumns, NumbersOrWordsLinedUpAWordSpaceApartAreColumns)
{
    // Characters 8 px wide, points at x = 112 and 180; starts and ends ragged.
    const std::vector<Words> decimals = {
        {w("1.5", 100, 24), w("12.25", 160, 40)},
        {w("10.25", 92, 40), w("3.5", 168, 24)},
        {w("100.125", 84, 56), w("100.125", 152, 56)},
    };
    // Each row keeps its count and gains a unit word starting at x 151, with "kB" beside the
    // single figure.
    std::vector<Words> units = counts;
    for (Words& row : units)
        row = {row[0], w(row[0].text == "6" ? "kB" : "MB", 151, 20)};
    // A row of month names stands over the first two count rows, and the cuts still come out as
    // they do for all three count rows.
    std::vector<Words> labelled = {{w("Jan", 122, 22), w("Feb", 152, 22), w("Mar", 182, 22)}};
    labelled.insert(labelled.end(), counts.begin(), counts.begin() + 2);
    const std::vector<Words> sameFirst = {
        {w("50", 121, 23), w("35", 151, 23)},
        {w("50", 122, 22), w("50", 152, 22)},
        {w("50", 121, 23), w("17", 153, 21)},
    };
    // Each row's second group starts 4 px after the first ends (x 116 to 120), closer than the 7
    // px word space between the counts.
    const std::vector<Words> thousands = {
        {w("12", 100, 16), w("345", 120, 24)},
        {w("1", 108, 8), w("234", 120, 24)},
        {w("99", 100, 16), w("999", 120, 24)},
    };
    // Word spaces of a paragraph lining up by chance: the words either side do not.
    const std::vector<Words> prose = {
        {w("The", 10, 22), w("widget", 37, 40), w("draws", 82, 34)},
        {w("Its", 10, 16), w("owner", 31, 46), w("keeps", 82, 34), w("it", 121, 10)},
        {w("A", 10, 8), w("second", 23, 54), w("child", 82, 30), w("may", 117, 24)},
    };
    const std::vector<Words> names = {
        {w("Atom", 100, 36), w("Type", 150, 34)},
        {w("VERSION", 100, 44), w("INTEGER", 150, 52)},
        {w("NAME", 100, 40), w("STRING", 150, 46)},
    };
    // One INTEGER is shifted 6 px right, so the second words no longer all start at x 150.
    std::vector<Words> ragged = names;
    ragged[1][1] = w("INTEGER", 156, 52);
    const struct {
        const char* what;
        std::vector<Words> rows;
        std::vector<Band> columns;
        std::vector<double> cuts;
    } cases[] = {
        {"right-aligned counts one space apart", counts, {{100, 300}}, {147.5, 177.5}},
        {"only inside the band the words stand in", counts, {{0, 100}, {100, 175}, {175, 300}}, {147.5}},
        {"two rows are too few", {counts.begin(), counts.begin() + 2}, {{100, 300}}, {}},
        {"decimals lined up on their points", decimals, {{0, 300}}, {146}},
        {"labels over the columns are no values of theirs", labelled, {{100, 300}}, {147.5, 177.5}},
        {"the same number in every row is no column of values", sameFirst, {{100, 300}}, {}},
        {"a unit after its amount is no number", units, {{100, 300}}, {}},
        {"thousands written apart stay one number", thousands, {{0, 300}}, {}},
        {"single words starting in line", names, {{0, 300}}, {147}},
        {"single words must all start in line", ragged, {{0, 300}}, {}},
        {"running prose", prose, {{0, 300}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A cut is the midpoint between the furthest end before it and the nearest start after it.
        // Counts end at 144 and start at 151, giving 147.5, and end at 174 and start at 181,
        // giving 177.5. Decimals end at 140 and start at 152, giving 146, and names end at 144 and
        // start at 150, giving 147.
        EXPECT_EQ(AlignedNumberColumns::cuts(c.rows, c.columns, 16, {}), c.cuts);
    }
}

TEST(AlignedNumberColumns, NumbersAreDigitsWithSignsAndSeparatorsOnly)
{
    const struct {
        std::string_view text;
        bool number;
    } cases[] = {
        {"17", true}, {"-3.5", true}, {"(1,200)", true}, {"12%", true}, {"\xe2\x88\x92" "4", true},
        {"v2", false}, {"-", false}, {"\xe2\x88\x92", false}, {"2nd", false}, {"", false},
    };
    // A sign alone, an empty text, or letters mixed with digits is no number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AlignedNumberColumns::isNumber(c.text), c.number);
    }
}
