#include "VozudOzev/TextGrid/Words/LoneDashAgreement.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

constexpr double h = 12;  // the text height

struct Drawn {
    std::string text;
    int bar;  // px long
    std::string want;
};

}  // namespace

// Lone dashes and specks with bars as long read as most of the dashes, and several, were;
// bars of another length, a split reading or too few alike leave the readings.
TEST(LoneDashAgreement, DashesDrawnAlikeReadAlike)
{
    const struct {
        const char* what;
        std::vector<Drawn> cells;
    } cases[] = {
        {"the few read otherwise follow the many",
         {{"-", 5, "-"}, {"-", 5, "-"}, {"-", 5, "-"}, {"\u2013", 5, "-"}}},
        {"a longer bar keeps its reading",
         {{"-", 5, "-"}, {"-", 5, "-"}, {"-", 5, "-"}, {"\u2013", 8, "\u2013"}}},
        {"a split reading decides nothing",
         {{"-", 5, "-"}, {"-", 5, "-"}, {"\u2013", 5, "\u2013"}, {"\u2013", 5, "\u2013"}}},
        {"two alike are too few", {{"-", 5, "-"}, {"-", 5, "-"}, {"\u2013", 5, "\u2013"}}},
        {"a speck whose ink is such a bar is read so, short bars by their core",
         {{"-", 2, "-"}, {"-", 2, "-"}, {"-", 2, "-"}, {".", 2, "-"}, {"\u00b0", 2, "-"}}},
        {"specks give no reading", {{".", 5, "."}, {".", 5, "."}, {".", 5, "."}, {"-", 5, "-"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(60, 30 * static_cast<int>(c.cells.size()) + 20);
        Table table;
        table.cols = 1;
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const int y = 10 + 30 * static_cast<int>(i);
            // A bar straddling two pixel rows, as small print draws it: one dark, one pale.
            fill(image, 20, y + 6, c.cells[i].bar, 1, 20);
            fill(image, 20, y + 7, c.cells[i].bar, 1, 150);
            Cell cell;
            cell.row = static_cast<int>(i);
            cell.text = c.cells[i].text;
            cell.bbox = BBox{20, double(y), double(c.cells[i].bar), h};
            table.cells.push_back(cell);
            table.rows = static_cast<int>(i) + 1;
        }
        int changed = 0;
        for (const Drawn& d : c.cells)
            changed += d.want != d.text ? 1 : 0;
        EXPECT_EQ(LoneDashAgreement::agree(table, image, h, {}), changed);
        for (size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(table.cells[i].text, c.cells[i].want) << i;
    }
}
