#include "VozudOzev/TextGrid/Words/LoneDashes.hpp"
#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"
#include "Support/ScreenFixtures.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;
namespace ScreenFixtures = TestSupport::ScreenFixtures;

// A ruled reference table (tools/fixtures/make_lone_dashes.py) whose em dashes stand a
// pixel from their cells' left rules: read with the rule ("|—", "IH", "|_—", "|"), they
// went out as bars or stayed letters. Every dash comes back, flagged.
TEST(LoneDashes, DashesBesideTheirCellsRuleAreKept)
{
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(ScreenFixtures::lines("lone-dashes"),
                                                                ScreenFixtures::image("lone-dashes"), notes);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows, 6);
    ASSERT_EQ(t->cols, 5);
    const std::vector<std::pair<int, int>> dashes{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 2},
                                                  {4, 1}, {4, 2}, {4, 3}, {5, 2}, {5, 3}, {5, 4}};
    for (const auto& [row, col] : dashes) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        const auto cell = std::find_if(t->cells.begin(), t->cells.end(),
                                       [&](const Cell& c) { return c.row == row && c.col == col; });
        ASSERT_NE(cell, t->cells.end());
        EXPECT_EQ(cell->text, "\u2014");
    }
    const auto words = std::find_if(t->cells.begin(), t->cells.end(),
                                    [](const Cell& c) { return c.row == 3 && c.col == 4; });
    ASSERT_NE(words, t->cells.end());
    EXPECT_EQ(words->text, "Check new row");
}

// One word box 20 px tall at x 40 with a cell's rule at x 40 through it and past it; the
// word's ink drawn by `draw`.
TEST(LoneDashes, OnlyOneLevelBarApartFromTheRuleIsADash)
{
    struct Case {
        const char* what;
        const char* read;
        void (*draw)(Image&);
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"em dash read as H", "H", [](Image& i) { fill(i, 43, 29, 16, 2); }, {"\u2014"}},
        {"em dash joined to the rule by grey", "H",
         [](Image& i) { fill(i, 42, 29, 1, 2, 160); fill(i, 43, 29, 16, 2); }, {"\u2014"}},
        {"hyphen read with the bar, which stays", "|=", [](Image& i) { fill(i, 43, 29, 6, 2); }, {"|", "-"}},
        {"a letter H stays", "H",
         [](Image& i) { fill(i, 44, 22, 2, 16); fill(i, 54, 22, 2, 16); fill(i, 44, 29, 12, 2); }, {"H"}},
        {"an equals sign stays", "=", [](Image& i) { fill(i, 43, 26, 14, 2); fill(i, 43, 32, 14, 2); }, {"="}},
        {"a plus sign stays", "+", [](Image& i) { fill(i, 43, 29, 14, 2); fill(i, 49, 23, 2, 14); }, {"+"}},
        // The box as tall as the rule holds it: what the reading made of the two is no sign.
        {"em dash read as a plus", "+", [](Image& i) { fill(i, 41, 29, 16, 1); }, {"\u2014"}},
        {"em dash read as letters", "KH", [](Image& i) { fill(i, 41, 29, 16, 1); }, {"\u2014"}},
        {"an underscore stays", "_", [](Image& i) { fill(i, 43, 38, 14, 2); }, {"_"}},
        {"a dash read as a dash stays as read", "-", [](Image& i) { fill(i, 43, 29, 16, 2); }, {"-"}},
        {"a word is never a dash", "HL", [](Image& i) { fill(i, 43, 29, 16, 2); fill(i, 70, 22, 2, 16); }, {"HL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(120, 60);
        fill(image, 40, 10, 1, 40);
        c.draw(image);
        std::vector<OCRLine> lines{line({word(c.read, 40, 20, 20, 20)})};
        if (std::string(c.read) == "HL")
            lines[0].words[0].bbox.w = 34;
        LoneDashes::read(lines, image, 16, LoneDashes::Tuning{});
        std::vector<std::string> texts;
        for (const OCRWord& w : lines[0].words)
            texts.push_back(w.text);
        EXPECT_EQ(texts, c.expected);
        const bool changed = c.expected.size() != 1 || c.expected[0] != c.read;
        EXPECT_EQ(std::any_of(lines[0].words.begin(), lines[0].words.end(), [](const OCRWord& w) { return w.rewritten; }),
                  changed);
    }
}
