#include "VozudOzev/TextGrid/Separators/TextBars.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;

namespace {

// A grammar set as "label : text" with "| text" on the lines between: six lines 30 px apart
// at text height 16, the ":" and "|" at x 100 between words ending at 90 and starting at 112.
struct Grammar {
    Image image = TestSupport::Canvas::plain(240, 190);
    std::vector<OCRLine> lines;
};

Grammar grammar(bool ruled, bool colons)
{
    Grammar g;
    for (int row = 0; row < 6; ++row) {
        const int y = 5 + 30 * row;
        const bool bar = row % 2 == 1;
        TestSupport::Canvas::fill(g.image, 112, y, 60, 16, 0);
        std::vector<OCRWord> words;
        if (!bar) {
            TestSupport::Canvas::fill(g.image, 50, y, 40, 16, 0);
            words.push_back(word("label", 50, y, 40, 16));
        }
        if (bar || colons) {
            TestSupport::Canvas::fill(g.image, 100, bar ? y : y + 4, 2, bar ? 16 : 3, 0);
            words.push_back(word(bar ? "|" : ":", 100, y, 2, 16));
        }
        words.push_back(word("text", 112, y, 60, 16));
        g.lines.push_back(line(words));
    }
    if (ruled)
        TestSupport::Canvas::fill(g.image, 100, 0, 2, 190, 0);
    return g;
}

size_t bars(const std::vector<OCRLine>& lines)
{
    size_t n = 0;
    for (const OCRLine& l : lines)
        for (const OCRWord& w : l.words)
            n += w.text == "|" ? 1 : 0;
    return n;
}

}  // namespace

// Bars a glyph tall where other lines hold ":" are the cells' text, with the column's edges
// in the blanks either side; a drawn rule down the place, or no marks between the bars,
// leaves them column edges.
TEST(TextBars, BarsAmongColonsWithNoDrawnRuleAreText)
{
    struct Case {
        const char* what;
        bool ruled;
        bool colons;
        size_t text;
    };
    for (const Case& c : {Case{"grammar", false, true, 3}, Case{"drawn rule", true, true, 0},
                          Case{"no colons", false, false, 0}}) {
        SCOPED_TRACE(c.what);
        const Grammar g = grammar(c.ruled, c.colons);
        BorderText border = BorderText::strip(g.lines, g.image);
        ASSERT_EQ(border.vertical.size(), 3u);
        const TextBars::Kept kept = TextBars::restore(border, g.lines, g.image, 16, {});
        EXPECT_EQ(bars(border.lines), c.text);
        EXPECT_EQ(border.vertical.size(), 3 - c.text);
        if (c.text == 0)
            continue;
        size_t colons = 0;
        for (const OCRLine& l : border.lines)
            for (const OCRWord& w : l.words)
                colons += w.text == ":" ? 1 : 0;
        EXPECT_EQ(colons, 3u);
        ASSERT_EQ(kept.edges.size(), 2u);
        EXPECT_GT(kept.edges[0], 90);
        EXPECT_LT(kept.edges[0], 100);
        EXPECT_GT(kept.edges[1], 102);
        EXPECT_LT(kept.edges[1], 112);
    }
}

// "Off || Not Defined" on one line, text height 12, the bars' word at x 45 between words
// ending at 40 and starting at 52: the bars part no column and go back as read, unless a
// separator stands there, a drawn rule runs on past the line, or a bar opens a word of
// letters.
TEST(TextBars, BarsBetweenWordsOfTheirLineAreText)
{
    const struct {
        const char* what;
        const char* read;
        double separator;
        bool rule;
        const char* text;
    } cases[] = {
        {"a phrase's bars", "||", 200, false, "Off || Not"},
        {"on a column separator", "||", 46, false, "Off Not"},
        {"a drawn rule through the line", "||", 200, true, "Off Not"},
        {"opening a word: a misread I", "|SO", 200, false, "Off SO Not"},
        {"inside a word", "a|b", 200, false, "Off a|b Not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = TestSupport::Canvas::plain(120, 60);
        TestSupport::Canvas::fill(image, 10, 20, 30, 12, 0);
        TestSupport::Canvas::fill(image, 45, 19, 4, 14, 0);
        TestSupport::Canvas::fill(image, 52, 20, 30, 12, 0);
        if (c.rule)
            TestSupport::Canvas::fill(image, 46, 0, 2, 60, 0);
        const std::vector<OCRLine> input{
            line({word("Off", 10, 20, 30, 12), word(c.read, 45, 19, 4, 14), word("Not", 52, 20, 30, 12)})};
        BorderText border = BorderText::strip(input, image);
        ASSERT_EQ(border.vertical.size(), 1u);
        const std::vector<BBox> back = TextBars::restoreInPhrases(border, input, image, {c.separator}, 12, {});
        ASSERT_EQ(border.lines.size(), 1u);
        std::string text;
        for (const OCRWord& w : border.lines[0].words)
            text += (text.empty() ? "" : " ") + w.text;
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(back.size(), border.vertical.empty() ? 1u : 0u);
    }
}

// Code set a whole character per space: a bar closer to the words either side than the
// line's spaces joins them ("On|Off"); at the line's spaces it stands as a word of its own.
TEST(TextBars, ABarCloserThanTheLinesSpacesJoinsItsWords)
{
    for (const auto& [spaceBefore, want] : {std::pair{20, "Remove On|Off"}, std::pair{4, "Remove On | Off"}}) {
        SCOPED_TRACE(spaceBefore);
        const double on = 60 + spaceBefore;
        Image image = TestSupport::Canvas::plain(160, 60);
        TestSupport::Canvas::fill(image, 10, 20, 50, 12, 0);
        TestSupport::Canvas::fill(image, static_cast<int>(on), 20, 16, 12, 0);
        TestSupport::Canvas::fill(image, static_cast<int>(on) + 21, 18, 1, 16, 0);
        TestSupport::Canvas::fill(image, static_cast<int>(on) + 27, 20, 24, 12, 0);
        const std::vector<OCRLine> input{line({word("Remove", 10, 20, 50, 12), word("On", on, 20, 16, 12),
                                               word("|", on + 21, 18, 1, 16), word("Off", on + 27, 20, 24, 12)})};
        BorderText border = BorderText::strip(input, image);
        ASSERT_EQ(border.vertical.size(), 1u);
        TextBars::restoreInPhrases(border, input, image, {}, 12, {});
        ASSERT_EQ(border.lines.size(), 1u);
        std::string text;
        for (const OCRWord& w : border.lines[0].words)
            text += (text.empty() ? "" : " ") + w.text;
        EXPECT_EQ(text, want);
    }
}

// "data: !!binary |": a bar closing its line, no word after it. Alone at its place it is the
// line's text; with bars of the lines below at the same place it is a column's edge.
TEST(TextBars, ALoneBarClosingItsLineIsText)
{
    for (const auto& [lines, want] : {std::pair{1, "binary |"}, std::pair{3, "binary"}}) {
        SCOPED_TRACE(lines);
        Image image = TestSupport::Canvas::plain(120, 90);
        std::vector<OCRLine> input;
        for (int i = 0; i < lines; ++i) {
            const double y = 10 + 25.0 * i;
            TestSupport::Canvas::fill(image, 10, static_cast<int>(y), 40, 12, 0);
            TestSupport::Canvas::fill(image, 60, static_cast<int>(y) - 1, 2, 14, 0);
            input.push_back(line({word("binary", 10, y, 40, 12), word("|", 60, y - 1, 2, 14)}));
        }
        BorderText border = BorderText::strip(input, image);
        ASSERT_EQ(border.vertical.size(), static_cast<size_t>(lines));
        TextBars::restoreInPhrases(border, input, image, {}, 12, {});
        ASSERT_FALSE(border.lines.empty());
        std::string text;
        for (const OCRWord& w : border.lines[0].words)
            text += (text.empty() ? "" : " ") + w.text;
        EXPECT_EQ(text, want);
    }
}
