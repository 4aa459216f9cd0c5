#include "VozudOzev/TextGrid/Grid/LoneHeaderColumns.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using Band = TextGridEngine::Band;

namespace {

TextSegment seg(const std::string& text, double x, double w, double y)
{
    return TextSegment{text, BBox{x, y, w, 10}, 1};
}

}  // namespace

TEST(LoneHeaderColumns, ALabelBesideItsValuesJoinsThem)
{
    // "#" at the left of centred row numbers, then amounts; the total's label spans both.
    const std::vector<TextGridEngine::Row> numbered{
        {seg("#", 18, 7, 10), seg("Subtotal", 90, 50, 10)},
        {seg("1", 38, 6, 30), seg("€448.66", 95, 45, 30)},
        {seg("2", 38, 6, 50), seg("€211.65", 95, 45, 50)},
        {seg("Grand total", 12, 60, 70), seg("€2,962.06", 85, 55, 70)},
    };
    const std::vector<Band> columns{{0, 31}, {31, 70}, {70, 150}};
    const struct {
        const char* what;
        std::vector<TextGridEngine::Row> rows;
        size_t want;
    } cases[] = {
        {"label left of its values", numbered, 2},
        // Under a label of its own the column stays, as does one with values of its own.
        {"both columns labelled",
         {{seg("#", 18, 7, 10), seg("No", 36, 12, 10), seg("Subtotal", 90, 50, 10)},
          {seg("1", 38, 6, 30), seg("€448.66", 95, 45, 30)},
          {seg("2", 38, 6, 50), seg("€211.65", 95, 45, 50)}},
         3},
        {"values under the label",
         {{seg("#", 18, 7, 10), seg("Subtotal", 90, 50, 10)},
          {seg("a", 18, 6, 30), seg("1", 38, 6, 30), seg("€448.66", 95, 45, 30)},
          {seg("2", 38, 6, 50), seg("€211.65", 95, 45, 50)}},
         3},
        // Far from the values, a label is a column's of its own left empty.
        {"label far from the values",
         {{seg("#", 0, 7, 10), seg("Subtotal", 90, 50, 10)},
          {seg("1", 60, 6, 30), seg("€448.66", 95, 45, 30)},
          {seg("2", 60, 6, 50), seg("€211.65", 95, 45, 50)}},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int joined = 0;
        const std::vector<Band> out = LoneHeaderColumns::joined(columns, c.rows, 10, joined);
        EXPECT_EQ(out.size(), c.want);
        EXPECT_EQ(static_cast<size_t>(joined), columns.size() - c.want);
    }
}

TEST(LoneHeaderColumns, ALabelCentredOverAWideCellJoinsTheValuesItStandsOver)
{
    // Short names left-aligned in a wide cell, their label centred over it, far from them.
    const auto rows = [](double label) {
        return std::vector<TextGridEngine::Row>{
            {seg("short", label, 50, 10), seg("long", 560, 40, 10)},
            {seg("Sun", 160, 40, 30), seg("Sunday", 470, 80, 30)},
            {seg("Mon", 160, 44, 50), seg("Monday", 470, 84, 50)},
        };
    };
    const std::vector<Band> columns{{150, 230}, {230, 420}, {420, 700}};
    const struct {
        const char* what;
        double label;
        size_t want;
    } cases[] = {
        {"centred over the names' cell", 290, 2},
        // Nearer the next column's values than the middle of the names' cell: not theirs.
        {"close before the next column", 410, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int joined = 0;
        const std::vector<Band> out = LoneHeaderColumns::joined(columns, rows(c.label), 10, joined);
        ASSERT_EQ(out.size(), c.want);
        if (c.want == 2) {
            EXPECT_EQ(out[0], (Band{150, 420}));
        }
    }
}
