#include "VozudOzev/TextGrid/Grid/StackedRows.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace VozudOzev;

namespace {

// Lines of phrases 10 px tall, each phrase given by its x and width; a row gathers lines.
struct Page {
    std::vector<TextSegment> segs;
    std::vector<std::vector<size_t>> rows;

    void line(double top, const std::vector<std::pair<double, double>>& phrases, bool newRow = true)
    {
        if (newRow || rows.empty())
            rows.emplace_back();
        for (const auto& [x, w] : phrases) {
            rows.back().push_back(segs.size());
            segs.push_back(TextSegment{"t", BBox{x, top, w, 10}, 0.9});
        }
    }
};

// "Syntax" beside "Description" over "Example", a rule under them, and the body's rows:
// a name, its description's lines, a blank, then its example's lines.
Page describedFunctions(const std::vector<std::pair<double, double>>& upperLabels)
{
    Page p;
    p.line(0, upperLabels);
    p.line(15, {{0, 40}, {200, 50}});
    p.line(40, {{0, 150}, {200, 300}});
    p.line(55, {{200, 280}}, false);
    p.line(74, {{200, 120}}, false);  // the example, under a wider blank
    p.line(100, {{0, 150}, {200, 200}});
    p.line(119, {{200, 100}}, false);
    p.line(132, {{200, 100}}, false);
    return p;
}

}  // namespace

// The body's cells part at their widest blank into a description's row and an example's,
// the first column's names spanning both; the header keeps a row per line.
TEST(StackedRows, CellsPartAsTheHeaderStacksLabels)
{
    Page p = describedFunctions({{200, 80}});
    const std::vector<double> rules{-5, 30, 150};
    EXPECT_EQ(StackedRows::split(p.segs, p.rows, 10, rules), 2);
    ASSERT_EQ(p.rows.size(), 6u);
    EXPECT_EQ(p.rows[0], (std::vector<size_t>{0}));
    EXPECT_EQ(p.rows[1], (std::vector<size_t>{1, 2}));
    EXPECT_EQ(p.rows[2], (std::vector<size_t>{3, 4, 5}));
    EXPECT_EQ(p.rows[3], (std::vector<size_t>{6}));
    EXPECT_EQ(p.rows[4], (std::vector<size_t>{7, 8}));
    EXPECT_EQ(p.rows[5], (std::vector<size_t>{9, 10}));
}

// Without a blank wider than the others, a description parts from code set smaller under it
// where the lines' size changes.
TEST(StackedRows, ACellWithoutAClearBlankPartsWhereItsLinesChangeSize)
{
    Page p;
    p.line(0, {{200, 80}});
    p.line(15, {{0, 40}, {200, 50}});
    p.line(40, {{0, 150}, {200, 300}});
    p.line(55, {{200, 280}}, false);
    p.segs.push_back(TextSegment{"code", BBox{200, 70, 200, 7}, 0.9});  // at the same blank, smaller
    p.segs.push_back(TextSegment{"code", BBox{200, 82, 200, 7}, 0.9});
    p.rows.back().insert(p.rows.back().end(), {6, 7});
    EXPECT_EQ(StackedRows::split(p.segs, p.rows, 10, {-5, 30, 100}), 1);
    ASSERT_EQ(p.rows.size(), 4u);
    EXPECT_EQ(p.rows[2], (std::vector<size_t>{3, 4, 5}));
    EXPECT_EQ(p.rows[3], (std::vector<size_t>{6, 7}));
}

// Nothing parts where the header shows no stack of labels for one column alone.
TEST(StackedRows, NoCellPartsWithoutOneColumnStackingLabels)
{
    const struct {
        std::string name;
        std::vector<std::pair<double, double>> upper;
        std::vector<double> rules;
    } cases[] = {
        // Group labels over every column.
        {"every column stacks", {{0, 40}, {200, 80}}, {-5, 30, 150}},
        // A label wrapped: the lower line would not have fitted after it.
        {"wrapped label", {{200, 290}}, {-5, 30, 150}},
        // Rules between the body's rows part them already.
        {"ruled rows", {{200, 80}}, {-5, 30, 90, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p = describedFunctions(c.upper);
        const auto before = p.rows;
        EXPECT_EQ(StackedRows::split(p.segs, p.rows, 10, c.rules), 0);
        EXPECT_EQ(p.rows, before);
    }
}
