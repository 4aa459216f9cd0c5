#include "VozudOzev/Platform/LetterCase.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

// Glyphs 14 px apart on a baseline at y 40: a capital 20 px tall, small letters 16 px (the
// heights a sheet's "Victor" and "Uma" came with); each entry is {text, height, drop below
// the baseline, width}.
std::vector<DongSign::Symbol> glyphs(std::initializer_list<std::tuple<const char*, double, double, double>> chars)
{
    std::vector<DongSign::Symbol> out;
    double x = 0;
    for (const auto& [text, height, drop, width] : chars) {
        out.push_back({text, {x, 40 + drop - height, width, height}});
        x += 14;
    }
    return out;
}

}  // namespace

TEST(LetterCase, ASmallLetterReadForACapitalOfTheSameShapeGetsItBackByItsHeight)
{
    const struct {
        const char* name;
        const char* read;
        std::vector<DongSign::Symbol> symbols;
        const char* want;
    } cases[] = {
        {"capital height", "sum", glyphs({{"s", 20, 0, 12}, {"u", 16, 0, 12}, {"m", 16, 0, 12}}), "Sum"},
        {"after a cell's edge", "|victor",
         glyphs({{"|", 30, 5, 3}, {"v", 20, 0, 12}, {"i", 21, 0, 3}, {"c", 16, 0, 12}, {"t", 19, 0, 7}, {"o", 16, 0, 12},
                 {"r", 16, 0, 8}}),
         "|Victor"},
        {"small letter's height", "sum", glyphs({{"s", 17, 0, 12}, {"u", 16, 0, 12}, {"m", 16, 0, 12}}), "sum"},
        {"tall by reaching under the baseline", "sum",
         glyphs({{"s", 21, 5, 12}, {"u", 16, 0, 12}, {"m", 16, 0, 12}}), "sum"},
        {"box spread over the next glyph", "sum", glyphs({{"s", 20, 0, 30}, {"u", 16, 0, 12}, {"m", 16, 0, 12}}), "sum"},
        {"a letter whose capital has a shape of its own", "aus",
         glyphs({{"a", 20, 0, 12}, {"u", 16, 0, 12}, {"s", 16, 0, 12}}), "aus"},
        {"one small letter to measure by", "so", glyphs({{"s", 20, 0, 12}, {"o", 16, 0, 12}}), "so"},
        {"as tall as a mark, not a letter", "sum", glyphs({{"s", 40, 0, 12}, {"u", 16, 0, 12}, {"m", 16, 0, 12}}), "sum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageWord word{c.read, {}, 0.9, "eng"};
        LetterCase::restore(word, c.symbols);
        EXPECT_EQ(word.text, c.want);
    }
}
