#include "VozudOzev/TextGrid/Separators/DoubleRules.hpp"

#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;

TEST(DoubleRules, WordsReachingAcrossBothLinesAreTheirInk)
{
    // Rules at 100 and 160 part columns; 160 and 172 are one double rule.
    const std::vector<double> rules{100, 160, 172, 232};
    const struct {
        const char* what;
        OCRWord word;
        int removed;
    } cases[] = {
        {"the double rule read as letters", word("II", 162, 0, 12, 16), 1},
        {"a value of the column after it", word("3", 198, 0, 8, 12), 0},
        {"a value reaching across a single rule", word("1995", 90, 0, 30, 12), 0},
        {"a word between rules a column apart", word("Total", 104, 0, 52, 12), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<OCRLine> lines{line({word("Greece", 20, 0, 50, 12), c.word})};
        std::vector<BBox> removed;
        EXPECT_EQ(DoubleRules::removeInk(lines, rules, 10.5, removed, DoubleRules::Params{}), c.removed);
        EXPECT_EQ(removed.size(), static_cast<size_t>(c.removed));
        EXPECT_EQ(lines.front().words.size(), static_cast<size_t>(2 - c.removed));
    }
}

TEST(DoubleRules, ANarrowColumnFilledDownTheTableStays)
{
    // A row header's numbers between the frame (9) and its edge (22), on every line.
    std::vector<OCRLine> lines;
    for (int r = 0; r < 5; ++r)
        lines.push_back(line({word(std::to_string(r + 1), 10, 20.0 * r, 12, 10), word("Bolts", 40, 20.0 * r, 40, 10)}));
    std::vector<BBox> removed;
    EXPECT_EQ(DoubleRules::removeInk(lines, {9, 22, 300}, 9.5, removed, DoubleRules::Params{}), 0);
}
