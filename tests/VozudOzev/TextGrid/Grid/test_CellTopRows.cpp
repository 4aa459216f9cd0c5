#include "VozudOzev/TextGrid/Grid/CellTopRows.hpp"

#include "Support/PhrasePage.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace VozudOzev;

using Page = TestSupport::PhrasePage;
using Rule = CellTopRows::Rule;

namespace {

// Three columns 0..100, 100..200, 200..300 (phrases 30 wide at 5, 105, 205). Row rules
// every 20 px; the one at y 40 drawn over the middle column only, as a name cell beside
// two parameter rows and a description beside both leave it.
std::vector<Rule> spanRules()
{
    return {{0, 0, 300}, {20, 0, 300}, {40, 100, 200}, {60, 0, 300}};
}

const std::vector<double> edges{0, 100, 200, 300};

const CellTopRows::Drawn nothingDrawn = [](const BBox&, double, double) { return false; };

// The rows as the text of their phrases: each phrase's x names it.
std::vector<std::string> shape(const Page& p)
{
    std::vector<std::string> out;
    for (const auto& row : p.rows) {
        std::string line;
        for (size_t i : row)
            line += std::to_string(static_cast<int>(p.segs[i].bbox.x)) + (p.segs[i].bbox.y > 40 ? "b " : "a ");
        out.push_back(line);
    }
    return out;
}

}  // namespace

struct SpanCase {
    const char* name;
    std::vector<std::pair<double, std::vector<double>>> lines;  // each line's top and phrases
    std::vector<std::string> rows;
};

class CellTopRowsSpans : public testing::TestWithParam<SpanCase> {};

// The name and the description set in the middle of their span (on the second parameter's
// line, or between the lines) join the first parameter's row; the second parameter stays a
// row of its own.
TEST_P(CellTopRowsSpans, SpanningTextJoinsTheFirstRowOfItsSpan)
{
    Page p;
    p.row(5, {5, 105, 205});  // header
    for (const auto& [top, xs] : GetParam().lines)
        p.row(top, xs);
    CellTopRows::regroup(p.segs, p.rows, spanRules(), edges, 10, nothingDrawn);
    std::vector<std::string> want{"5a 105a 205a "};
    want.insert(want.end(), GetParam().rows.begin(), GetParam().rows.end());
    EXPECT_EQ(shape(p), want) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellTopRowsSpans,
    testing::Values(SpanCase{"name and description on their own line between the parameters",
                             {{25, {105}}, {31, {5, 205}}, {45, {105}}},
                             {"105a 5a 205a ", "105b "}},
                    SpanCase{"name on the second parameter's line",
                             {{25, {105, 205}}, {45, {5, 105}}},
                             {"105a 205a 5b ", "105b "}},
                    SpanCase{"already in the first row: left as it is",
                             {{25, {5, 105, 205}}, {45, {105}}},
                             {"5a 105a 205a ", "105b "}},
                    SpanCase{"a row of lines the middle column's rule parts is parted",
                             {{25, {105}}, {45, {105}}},
                             {"105a ", "105b "}}),
    [](const testing::TestParamInfo<SpanCase>& info) { return "case" + std::to_string(info.index); });

// What is not a cell's rule parts nothing, and a filled cell's edge closes a cell as a rule
// does: the text stays in its row.
TEST(CellTopRows, NoRuleNoSpan)
{
    struct Case {
        const char* name;
        std::vector<Rule> rules;
        bool filled;
    };
    const std::vector<Case> cases{
        {"an underline within the middle column", {{0, 0, 300}, {20, 0, 300}, {40, 110, 130}, {60, 0, 300}}, false},
        {"a line through the text", {{0, 0, 300}, {20, 0, 300}, {30, 100, 200}, {60, 0, 300}}, false},
        {"a filled cell over the name", spanRules(), true},
    };
    for (const Case& c : cases) {
        Page p;
        p.row(5, {5, 105, 205});
        p.row(25, {105, 205});
        p.row(45, {5, 105});
        const auto before = p.rows;
        const CellTopRows::Drawn drawn = [&](const BBox& phrase, double y0, double y1) {
            return c.filled && phrase.x < 100 && y0 < 30 && y1 > 30;
        };
        // A fill over the first column's upper half: the name's cell opens at its edge.
        EXPECT_EQ(CellTopRows::regroup(p.segs, p.rows, c.rules, edges, 10, drawn), 0) << c.name;
        EXPECT_EQ(p.rows, before) << c.name;
    }
}

// Names on both lines of the first column, a row apart: its rule was not seen, and each
// name keeps its row.
TEST(CellTopRows, TextsARowApartInOneCellKeepTheirRows)
{
    Page p;
    p.row(5, {5, 105, 205});
    p.row(25, {5, 105, 205});
    p.row(45, {5, 105});
    const auto before = p.rows;
    EXPECT_EQ(CellTopRows::regroup(p.segs, p.rows, spanRules(), edges, 10, nothingDrawn), 0);
    EXPECT_EQ(p.rows, before);
}
