#include "VozudOzev/TextGrid/Grid/HeaderSpans.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

// Rows 20 px apart, each cell 12 px tall at its row's y; the rule under the header at y 50.
Table tableOf(const std::vector<std::vector<std::string>>& rows)
{
    Table t;
    t.rows = static_cast<int>(rows.size());
    for (int r = 0; r < t.rows; ++r) {
        const auto& texts = rows[static_cast<size_t>(r)];
        t.cols = std::max(t.cols, static_cast<int>(texts.size()));
        for (int c = 0; c < static_cast<int>(texts.size()); ++c)
            if (!texts[static_cast<size_t>(c)].empty()) {
                Cell cell;
                cell.row = r;
                cell.col = c;
                cell.text = texts[static_cast<size_t>(c)];
                cell.bbox = BBox{100.0 * c, 20.0 * r, 60, 12};
                t.cells.push_back(cell);
            }
    }
    return t;
}

}  // namespace

// The stub's label at the foot of a two-row header, beside a group label over two columns:
// it spans the header from its first row. Labels under a group label, a first column's
// label with text above it, a one-row header or an empty corner stay.
TEST(HeaderSpans, TheStubsLabelAtTheHeadersFootSpansTheHeader)
{
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        double rule;
        int spans;  // cells now spanning the header
    } cases[] = {
        {"a stub beside grouped labels", {{"", "Group", ""}, {"Stub", "A", "B"}, {"x", "1", "2"}}, 38, 1},
        {"a label over the stub", {{"Over", "Group", ""}, {"Stub", "A", "B"}, {"x", "1", "2"}}, 38, 0},
        {"a one-row header over an empty corner", {{"", "A", "B"}, {"x", "1", "2"}, {"y", "3", "4"}}, 18, 0},
        {"a header that is all the table", {{"", "Group", ""}, {"Stub", "A", "B"}}, 38, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table t = tableOf(c.rows);
        EXPECT_EQ(HeaderSpans::apply(t, c.rule), c.spans);
        const auto stub = std::find_if(t.cells.begin(), t.cells.end(), [](const Cell& cell) { return cell.text == "Stub"; });
        if (c.spans > 0) {
            ASSERT_NE(stub, t.cells.end());
            EXPECT_EQ(stub->row, 0);
            EXPECT_EQ(stub->rowSpan, 2);
        }
        // The other columns' labels stay where they stand.
        for (const Cell& cell : t.cells)
            if (cell.text == "A" || cell.text == "B")
                EXPECT_EQ(cell.rowSpan, 1);
    }
}
