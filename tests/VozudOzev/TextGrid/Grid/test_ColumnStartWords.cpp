#include "VozudOzev/TextGrid/Grid/ColumnStartWords.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

using Band = TextGridEngine::Band;

std::vector<TextSegment> words(const std::vector<std::pair<double, double>>& spans)
{
    std::vector<TextSegment> out;
    for (const auto& [x, w] : spans)
        out.push_back(TextSegment{"w", BBox{x, 0, w, 10}, 0.9});
    return out;
}

}  // namespace

// Columns at 0, 100 and 200, the other rows' text in each starting at its left edge.
TEST(ColumnStartWords, APhraseOverColumnEdgesPartsOnlyWhereItsWordsStartEveryColumn)
{
    const std::vector<Band> columns{{0, 95}, {95, 195}, {195, 300}};
    const std::vector<std::optional<Band>> text{Band{0, 40}, Band{100, 140}, Band{200, 240}};
    const ColumnStartWords::Params params;
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> words;
        std::vector<size_t> cuts;
    };
    const std::vector<Case> cases{
        {"labels run together over three columns", {{100, 45}, {150, 45}, {200, 60}, {265, 30}}, {2}},
        {"and over all of them", {{0, 40}, {45, 40}, {100, 60}, {200, 30}}, {2, 3}},
        {"a label centred over two columns", {{120, 40}, {165, 40}, {210, 40}}, {}},
        {"lined up at one edge of two", {{0, 40}, {45, 50}, {100, 50}, {155, 60}, {220, 30}}, {}},
        {"within one column", {{100, 30}, {135, 30}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnStartWords::cuts(words(c.words), columns, text, 10, params), c.cuts) << c.what;
    // A column no other row fills shows nowhere to line up.
    const std::vector<std::optional<Band>> emptyColumn{Band{0, 40}, std::nullopt, Band{200, 240}};
    EXPECT_TRUE(ColumnStartWords::cuts(words({{0, 40}, {45, 40}, {100, 60}, {200, 30}}), columns, emptyColumn, 10, params)
                    .empty());
}
