/*
 * Covers the NumberRules checks that tell well-formed numbers from malformed ones, the joining of
 * number groups split by a blank, the unifying of a column's currency suffix, and the second
 * reading of malformed cells through a crop reader. The last two work on lists of AssembledCell
 * built by body() and act per column, so the tests mix columns to show which ones are left alone.
 * A confidence drop from body()'s 0.95 to 0.5 marks a cell that a rule doubted.
 */
#include "VozudOzev/Repair/NumberRules.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using namespace VozudOzev;

namespace {

// Makes a body cell with confidence 0.95 and a default box. Passing nullopt for the box gives a
// cell with no region to read again.
AssembledCell body(int row, int col, std::string text, std::optional<BBox> box = BBox{0, 0, 50, 20})
{
    AssembledCell c;
    c.row = row;
    c.col = col;
    c.text = std::move(text);
    c.confidence = 0.95;
    c.box = box;
    return c;
}

}  // namespace

// The two checks are not opposites: dates, versions, times, words, the empty string and "1." are
// neither well-formed nor malformed. Malformed means separators laid out as groups of the wrong
// size. Comma groups of two are accepted ("1,25,000"), while point groups of two are not
// ("1.25.000").
TEST(NumberRules, NumberShapes)
{
    const struct {
        const char* token;
        bool wellFormed, malformed;
    } cases[] = {
        {"1234", true, false},        {"12.5", true, false},      {"1.234", true, false},
        {"1.234.567", true, false},   {"1,234,567.89", true, false}, {"1.234.567,89", true, false},
        {"-1.234,5", true, false},    {"(1,234)", true, false},   {"12,5%", true, false},
        {"1,25,000", true, false},    {"$1,234", true, false},    {"1.000đ", true, false},
        {"1.25.000", false, true},    {"12,345,67", false, true}, {"1.234,567,8", false, true},
        {"12.05.2024", false, false}, {"4.1.2", false, false},     {"1..000", false, false},
        {"12:30", false, false},      {"abc", false, false},       {"", false, false},
        {"1.", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(NumberRules::isWellFormedNumber(c.token), c.wellFormed);
        EXPECT_EQ(NumberRules::isMalformedNumber(c.token), c.malformed);
    }
}

// A blank after a separator is removed only when the number has at least two separators and the
// joined result is well-formed. Text before the number and a suffix after it stay as they are.
TEST(NumberRules, JoinSplitGroups)
{
    const struct {
        std::string in, want;
    } cases[] = {
        {"1.250. 000", "1.250.000"},
        {"1. 250.000", "1.250.000"},
        {"1,250 ,000", "1,250,000"},
        {"1. 250. 000 đ", "1.250.000 đ"},
        {"Total 1.250. 000", "Total 1.250.000"},
        {"12. 500", "12. 500"},           // one separator: could be a numbered item
        {"1.25. 000", "1.25. 000"},       // the joined number would be malformed
        {"1.250. 00", "1.250. 00"},
        {"12 500", "12 500"},             // blanks never join by themselves
        {"3. Apples", "3. Apples"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NumberRules::joinSplitGroups(c.in), c.want);
    }
}

// In column 0 the lone "d" and the spaced "₫" become the "đ" that the column mostly uses, written
// against the digits, while the number without a suffix stays bare.
TEST(NumberRules, UnifyCurrencySuffix)
{
    std::vector<AssembledCell> cells = {
        body(1, 0, "1.000đ"), body(2, 0, "25.000đ"), body(3, 0, "3.500d"), body(4, 0, "7.000 ₫"), body(5, 0, "12.000"),
        body(1, 1, "5d"),     body(2, 1, "7d"),      body(3, 1, "9đ"),
    };
    // The header cell is added last so that it sits at index 8 of the expected list, and it keeps
    // its "d".
    cells.push_back(body(0, 0, "Giá d"));
    cells.back().header = true;
    NumberRules::unifyCurrencySuffix(cells);
    const std::vector<std::string> want = {"1.000đ", "25.000đ", "3.500đ", "7.000đ", "12.000",
                                           // a column of "d" (days?) decides nothing
                                           "5d", "7d", "9đ", "Giá d"};
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].text, want[i]) << i;
}

// The reader looks answers up by box x, so each cell under test gets its own x, and cells at the
// default x of 0 get no answer.
TEST(NumberRules, RereadMalformed)
{
    std::map<double, std::string> answers;  // by box x
    std::vector<BBox> asked;
    const CropReading::Reader reread = [&](const BBox& box) -> std::optional<std::string> {
        asked.push_back(box);
        if (auto it = answers.find(box.x); it != answers.end())
            return it->second;
        return std::nullopt;
    };
    answers[1] = "1.250. 000";  // one digit more, split: joined and taken
    answers[2] = "9.999.999";   // other digits: refused
    answers[4] = "4,294,950,911";
    std::vector<AssembledCell> cells = {
        body(1, 0, "1.25.000", BBox{1, 0, 50, 20}), body(2, 0, "1.234.567"),
        body(3, 0, "12,345,67", BBox{2, 0, 50, 20}), body(4, 0, "1.2.34.567", std::nullopt),
        body(5, 0, "25.000"),
        // not a numeric column: left alone
        body(1, 1, "1.25.000", BBox{3, 0, 50, 20}), body(2, 1, "note"), body(3, 1, "text"),
        // ... but for a number mixing both separators where no reading fits
        body(4, 1, "4.294,950,911", BBox{4, 0, 50, 20}), body(5, 1, "2.6.32", BBox{5, 0, 50, 20}),
    };
    // Cells 0 and 8 take their new reading, while cells 2 and 3 keep their text, and all four end
    // at 0.5. Cell 3 is never asked because it has no box. Cell 1 and the text-column cells 5 and
    // 9 stay at 0.95.
    const NumberRules::RereadCounts counts = NumberRules::rereadMalformed(cells, reread);
    EXPECT_EQ(counts, (NumberRules::RereadCounts{2, 2}));
    EXPECT_EQ(cells[0].text, "1.250.000");
    EXPECT_EQ(cells[0].confidence, 0.5);
    EXPECT_EQ(cells[2].text, "12,345,67");
    EXPECT_EQ(cells[2].confidence, 0.5);
    EXPECT_EQ(cells[3].confidence, 0.5);
    EXPECT_EQ(cells[1].confidence, 0.95);
    EXPECT_EQ(cells[5].text, "1.25.000");
    EXPECT_EQ(cells[5].confidence, 0.95);
    EXPECT_EQ(cells[8].text, "4,294,950,911");
    EXPECT_EQ(cells[8].confidence, 0.5);
    EXPECT_EQ(cells[9].confidence, 0.95);
    // Three requests are made, for the boxes at x 1, 2 and 4.
    EXPECT_EQ(asked.size(), 3u);

    // A reader that throws is not caught, so its exception reaches the caller of rereadMalformed.
    const CropReading::Reader failing = [](const BBox&) -> std::optional<std::string> {
        throw std::runtime_error("ocr failed");
    };
    std::vector<AssembledCell> again = {body(1, 0, "1.25.000"), body(2, 0, "1.000"), body(3, 0, "2.000")};
    EXPECT_THROW(NumberRules::rereadMalformed(again, failing), std::runtime_error);
}
