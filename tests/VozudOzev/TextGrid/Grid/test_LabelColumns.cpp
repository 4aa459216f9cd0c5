/*
 * Tests the two ways LabelColumns finds the x that parts a column of short labels from their
 * values: cut, from values starting at one x, and colonCut, from labels that all end in a colon.
 * Each case lists rows of word segments with the x expected, or none where the words read as
 * prose, repeat one label, run long, start at one x or fill more rows than a few. Every case runs
 * the same call, its name in the trace.
 */
#include "VozudOzev/TextGrid/Grid/LabelColumns.hpp"

#include <gtest/gtest.h>

#include <optional>

using namespace VozudOzev;
using Row = TextGridEngine::Row;

namespace {

// Builds a word 12 px tall, the text height both calls below are given; y stays 0 unless a case
// sets a second line lower in the same row.
TextSegment w(const std::string& text, double x, double width, double y = 0)
{
    return {text, BBox{x, y, width, 12}, 1};
}

}  // namespace

TEST(LabelColumns, ValuesStartingAtOneXAfterShortLabelsAreAColumn)
{
    const struct {
        const char* what;
        std::vector<std::vector<Row>> rows;
        // Where a cut is expected it falls midway between the labels' end and the values' start:
        // "struct" ends at 56 and "GIconIface" starts at 60, giving 58; "cur." and "uri:" end at
        // 28 and the values start at 32, giving 30.
        std::optional<double> cut;
    } cases[] = {
        {"a keyword before one name, none before the other",
         {{{w("GIcon", 60, 40)}}, {{w("struct", 20, 36), w("GIconIface", 60, 70)}}},
         58},
        {"labels ending in a colon, one misread",
         {{{w("cur.", 10, 18), w("the", 32, 14), w("node", 50, 22), w("being", 76, 26)}},
          {{w("uri:", 10, 18), w("the", 32, 14), w("new", 50, 18), w("base", 72, 22)}}},
         30},
        {"prose: the same x by chance, no empty label, no colon",
         {{{w("the", 10, 14), w("cat", 28, 16), w("sat", 48, 16)}},
          {{w("on", 10, 10), w("a", 24, 4), w("mat", 48, 16)}}},
         std::nullopt},
        {"the same label in every row lines up by itself",
         {{{w("struct", 20, 36), w("Window", 60, 40)}}, {{w("struct", 20, 36), w("Widget", 60, 40)}}},
         std::nullopt},
        {"a label longer than a few words",
         {{{w("GIcon", 80, 40)}}, {{w("the", 10, 14), w("old", 28, 16), w("struct", 48, 28), w("GIconIface", 80, 70)}}},
         std::nullopt},
        {"rows starting at one x",
         {{{w("GIcon", 20, 40)}}, {{w("GIconIface", 20, 70)}}},
         std::nullopt},
        {"a row of two lines joined from wrapped text",
         {{{w("URI:", 10, 26), w("encoder:", 10, 50, 16)}}, {{w("mode:", 10, 34), w("the", 50, 14), w("way", 68, 20)}},
          {{w("uri:", 10, 26), w("the", 50, 14), w("base", 68, 24)}}},
         std::nullopt},
        {"a wrapped value's second line starting where the values start",
         {{{w("f", 4, 6), w("AVFifoBuffer", 36, 80)}}, {{w("src", 4, 20), w("data", 36, 28)}},
          {{w("size", 4, 24), w("number", 36, 44)}}, {{w("func", 4, 26), w("generic", 36, 44)}},
          {{w("If", 37, 10), w("func", 48, 26)}}},
         33},
        {"more rows than a few",
         {{{w("A", 60, 10)}}, {{w("s", 20, 30), w("B", 60, 10)}}, {{w("t", 20, 30), w("C", 60, 10)}},
          {{w("u", 20, 30), w("D", 60, 10)}}, {{w("v", 20, 30), w("E", 60, 10)}}, {{w("w", 20, 30), w("F", 60, 10)}},
          {{w("x", 20, 30), w("G", 60, 10)}}, {{w("y", 20, 30), w("H", 60, 10)}}, {{w("z", 20, 30), w("I", 60, 10)}}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The optional is compared whole, so a case expecting no cut fails on any value, and a
        // midpoint must match exactly.
        EXPECT_EQ(LabelColumns::cut(c.rows, 12, {}), c.cut);
    }
}

// Here the values may start at different x: "value:" ends at 90 and the nearest value starts at
// 98, giving 94; "systemID:" ends at 98 and "1" starts at 99, giving 98.5.
TEST(LabelColumns, LabelsAllEndingInAColonPartTheRowsThoughTheValuesStartOffLine)
{
    const struct {
        const char* what;
        std::vector<std::vector<Row>> rows;
        std::optional<double> cut;
    } cases[] = {
        {"the padding after the longest label moves its value",
         {{{w("systemID:", 18, 80), w("the", 105, 23), w("system", 134, 55)}},
          {{w("Returns:", 17, 71), w("1", 99, 9), w("if", 120, 12)}}},
         98.5},
        {"a two-word label",
         {{{w("Return", 10, 40), w("value:", 54, 36), w("none", 100, 30)}},
          {{w("name:", 10, 34), w("the", 98, 20), w("key", 122, 20)}}},
         94},
        {"one label without a colon",
         {{{w("output:", 8, 49), w("the", 62, 20)}}, {{w("attr.", 8, 34), w("the", 62, 20), w("attribute", 86, 52)}}},
         std::nullopt},
        {"a label running past another row's value",
         {{{w("systemIdentifier:", 10, 120), w("the", 136, 20)}}, {{w("id:", 10, 20), w("the", 36, 20)}}},
         std::nullopt},
        {"the same label in every row",
         {{{w("Note:", 10, 34), w("keep", 50, 30)}}, {{w("Note:", 10, 34), w("drop", 50, 30)}}},
         std::nullopt},
        {"a colon further in than a label's few words: prose",
         {{{w("the", 10, 20), w("old", 34, 20), w("value", 58, 30), w("was:", 92, 26), w("5", 124, 8)}},
          {{w("a", 10, 8), w("new", 22, 20), w("one", 46, 20), w("is:", 70, 16), w("6", 124, 8)}}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LabelColumns::colonCut(c.rows, 12, {}), c.cut);
    }
}
