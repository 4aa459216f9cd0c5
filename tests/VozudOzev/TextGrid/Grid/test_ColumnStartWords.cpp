/*
 * Tests four ColumnStartWords checks on one line of words read across column bands. `cuts` returns
 * the indices of the words where such a phrase is parted. `commonStarts` finds one start edge per
 * column from other rows. `colonLabels` and `shortLabels` decide whether a given cut reads as
 * label then value. Every case builds boxes on one line (y 0, height 10) and compares the returned
 * indices, edges or flags with the expected ones.
 */
#include "VozudOzev/TextGrid/Grid/ColumnStartWords.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

using Band = TextGridEngine::Band;

// Gives each (x, width) pair a word "w" at y 0, height 10 and confidence 0.9, so cases differ only
// in where their words sit across the line.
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
    // Column bands part at 95 and 195, while the other rows' text starts at 0, 100 and 200. A cut
    // therefore has to land on a word starting at a text start, not at a band edge.
    const std::vector<Band> columns{{0, 95}, {95, 195}, {195, 300}};
    const std::vector<std::optional<Band>> text{Band{0, 40}, Band{100, 140}, Band{200, 240}};
    const ColumnStartWords::Params params;
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> words;
        // Each index is the word that opens a new part. In the first case, words start at 100,
        // 150, 200 and 265: {2} parts before the third word, the one starting at 200.
        std::vector<size_t> cuts;
    };
    const std::vector<Case> cases{
        {"labels run together over three columns", {{100, 45}, {150, 45}, {200, 60}, {265, 30}}, {2}},
        {"and over all of them", {{0, 40}, {45, 40}, {100, 60}, {200, 30}}, {2, 3}},
        {"a label centred over two columns", {{120, 40}, {165, 40}, {210, 40}}, {}},
        {"lined up at one edge of two", {{0, 40}, {45, 50}, {100, 50}, {155, 60}, {220, 30}}, {}},
        {"within one column", {{100, 30}, {135, 30}}, {}},
    };
    // No common starts are given and the text height is 10. In the "lined up at one edge of two"
    // case the word at 100 meets column 1, but no word starts near 200, so no cut is made at all.
    for (const Case& c : cases)
        EXPECT_EQ(ColumnStartWords::cuts(words(c.words), columns, text, {}, 10, params), c.cuts) << c.what;
    // A column no other row fills shows nowhere to line up.
    const std::vector<std::optional<Band>> emptyColumn{Band{0, 40}, std::nullopt, Band{200, 240}};
    // The same words that give {2, 3} above give none once column 1 has no text band of its own.
    EXPECT_TRUE(ColumnStartWords::cuts(words({{0, 40}, {45, 40}, {100, 60}, {200, 30}}), columns, emptyColumn, {}, 10, params)
                    .empty());
}

// "user_data: a pointer..." read as one phrase over two columns, where another row's
// description starts with a padded box in the blank before the column: the leftmost edge of
// the column's text is that box's, most cells start at 100.
TEST(ColumnStartWords, AStrayBoxBeforeAColumnLeavesItsCellsCommonStartToLineUpWith)
{
    const std::vector<Band> columns{{0, 80}, {80, 300}};
    const std::vector<std::optional<Band>> text{Band{0, 60}, Band{85, 290}};
    const ColumnStartWords::Params params;
    const std::vector<TextSegment> phrase = words({{0, 90}, {100, 40}, {145, 50}});
    // Column 1's text band starts at 85, the stray box's edge, and no word of the phrase starts
    // there.
    EXPECT_TRUE(ColumnStartWords::cuts(phrase, columns, text, {}, 10, params).empty());
    // With column 1's common start given as 100, the word at x 100 lines up with it and the phrase
    // is cut before it.
    const std::vector<std::optional<double>> starts{0.0, 100.0};
    EXPECT_EQ(ColumnStartWords::cuts(phrase, columns, text, starts, 10, params), std::vector<size_t>{1});
}

// Each row holds "a" in column 0 and "b" in column 1; only column 1's common start is checked.
TEST(ColumnStartWords, CommonStartsAreTheEdgeMostCellsStartAtUnlessAsManyEndInLine)
{
    const std::vector<Band> columns{{0, 80}, {80, 300}};
    const auto row = [](double x0, double w0, double x1, double w1) {
        return TextGridEngine::Row{TextSegment{"a", BBox{x0, 0, w0, 10}, 0.9},
                                   TextSegment{"b", BBox{x1, 0, w1, 10}, 0.9}};
    };
    const ColumnStartWords::Params params;
    struct Case {
        const char* what;
        std::vector<TextGridEngine::Row> rows;
        std::optional<double> start;
    };
    // Flush left: 100 and 101 count as one edge and 85 is outvoted. All of a width: two cells
    // start at 200 but all three end at 250, so no start is chosen. Flush right: every cell ends
    // at 250, so no start is chosen either.
    const std::vector<Case> cases{
        {"flush left, one padded box", {row(0, 40, 100, 150), row(0, 30, 101, 90), row(0, 50, 85, 180)}, 100.0},
        {"flush right", {row(0, 40, 200, 50), row(0, 30, 230, 20), row(0, 50, 230, 20)}, std::nullopt},
        {"all of a width", {row(0, 40, 200, 50), row(0, 30, 200, 50), row(0, 50, 150, 100)}, std::nullopt},
        {"no two in line", {row(0, 40, 100, 50), row(0, 30, 150, 20)}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnStartWords::commonStarts(c.rows, columns, 10, params)[1], c.start) << c.what;
}

// The first row read as one phrase over a label column and a value column, cut after "ctxt:".
TEST(ColumnStartWords, AFirstRowIsPartedWhereItsLabelEndsInAColonAsTheColumnsOthersDo)
{
    const auto at = [](const std::string& text, double x, double w) { return TextSegment{text, BBox{x, 0, w, 10}, 0.9}; };
    // The label column ends at 46. "ctxt:" spans 10 to 43, and the value words start at 49 and 72
    // as they do in the other rows.
    const std::vector<Band> columns{{0, 46}, {46, 200}};
    const std::vector<TextSegment> first{at("ctxt:", 10, 33), at("the", 49, 19), at("context", 72, 47)};
    const std::vector<std::vector<TextSegment>> colons{{at("f:", 11, 9), at("the", 49, 19), at("lookup", 72, 44)},
                                                       {at("data:", 10, 33), at("the", 49, 19), at("data", 72, 26)}};
    // Drops the colon from "f:", leaving one of the two other label cells ending in one.
    std::vector<std::vector<TextSegment>> plain = colons;
    plain[0][0].text = "f";
    // Keeps the other rows' colons but takes the colon off the phrase's own label.
    std::vector<TextSegment> title = first;
    title[0].text = "ctxt";
    const struct {
        const char* what;
        std::vector<TextSegment> phrase;
        std::vector<std::vector<TextSegment>> others;
        bool labels;
    } cases[] = {
        {"labels ending in colons", first, colons, true},
        {"the phrase's own word ends in none", title, colons, false},
        {"too few of the column's other cells end in one", first, plain, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case checks the cut before word 1, just after the label.
        EXPECT_EQ(ColumnStartWords::colonLabels(c.phrase, {1}, c.others, columns, {}), c.labels);
    }
}

TEST(ColumnStartWords, AFirstRowIsPartedWhereEachPartIsAShortLabel)
{
    const auto phrase = [](const std::vector<std::string>& texts) {
        std::vector<TextSegment> words;
        for (size_t i = 0; i < texts.size(); ++i)
            words.push_back({texts[i], {10.0 + 40 * static_cast<double>(i), 0, 30, 10}, 0.9});
        return words;
    };
    const struct {
        const char* what;
        std::vector<std::string> words;
        std::vector<size_t> cuts;
        // Parts of one or two words pass; six words after the cut or three before it fail.
        bool labels;
    } cases[] = {
        {"one word over each column", {"Directory", "Description"}, {1}, true},
        {"two words over the second", {"Streaming", "function", "Non-streaming", "equivalent"}, {2}, true},
        {"a sentence over the second", {"Files", "kept", "under", "the", "var", "tree"}, {1}, false},
        {"a sentence before the cut", {"Files", "kept", "under", "var"}, {3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ColumnStartWords::shortLabels(phrase(c.words), c.cuts, {}), c.labels);
    }
}
