#include "VozudOzev/TextGrid/Words/HuggingWords.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

constexpr int top = 20;     // the glyphs stand from here ...
constexpr double h = 12;    // ... this tall

struct Glyph {
    int x;
    int w;
};

// The glyphs' ink on a page (each a ring of strokes, as letters leave the page showing
// between them), and the word they make with its box as the reading gives it: the ink's
// extent, widened by `pad` on either side.
OCRWord drawn(Image& image, const std::string& text, const std::vector<Glyph>& glyphs, double pad = 0,
              int y = top)
{
    for (const Glyph& g : glyphs) {
        fill(image, g.x, y, 1, static_cast<int>(h), 20);
        fill(image, g.x + g.w - 1, y, 1, static_cast<int>(h), 20);
        fill(image, g.x, y, g.w, 1, 20);
        fill(image, g.x, y + static_cast<int>(h) - 1, g.w, 1, 20);
    }
    const int from = glyphs.front().x;
    const int to = glyphs.back().x + glyphs.back().w;
    return word(text, from - pad, y, to - from + 2 * pad, h);
}

// The words read in `drawn` (a blank an empty cell), each starting in a cell of `starts` and
// drawn by `glyphs`, over a line whose glyphs step one cell each, joined as the pass joins
// them: the texts of the first line.
// The glyphs of `drawn` (a blank an empty cell) in the character cells [from, to) of pitch
// 8 from x = 10 on: a mark a 2 px bar centred in its cell, any other glyph `letter` wide.
std::vector<Glyph> inCells(const std::string& drawn, size_t from, size_t to, const std::string& marks, int letter)
{
    constexpr int pitch = 8;
    std::vector<Glyph> out;
    for (size_t k = from; k < to; ++k) {
        if (drawn[k] == ' ')
            continue;
        const int x = 10 + static_cast<int>(k) * pitch;
        out.push_back(marks.find(drawn[k]) != std::string::npos ? Glyph{x + 3, 2} : Glyph{x + (pitch - letter) / 2, letter});
    }
    return out;
}

std::vector<std::string> joinedInCells(
    Image& image, const std::string& drawnText, const std::vector<size_t>& starts,
    const std::function<std::vector<Glyph>(const std::string&, size_t, size_t)>& glyphs, std::vector<BBox>& where,
    std::vector<BBox>& doubtful)
{
    std::vector<OCRWord> read;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t to = k + 1 < starts.size() ? starts[k + 1] : drawnText.size();
        std::string text = drawnText.substr(starts[k], to - starts[k]);
        std::erase(text, ' ');
        read.push_back(drawn(image, text, glyphs(drawnText, starts[k], to)));
    }
    // A line under it shows the pitch: its glyphs, narrow ones among them, step one cell each.
    const std::string shown = "x[i].y";
    const OCRWord measure = drawn(image, shown, glyphs(shown, 0, shown.size()), 0, top + 30);
    const std::vector<OCRLine> out = HuggingWords::joined({line(read), line({measure})}, image, h, where, doubtful, {});
    std::vector<std::string> got;
    if (out.size() == 2)
        for (const OCRWord& w : out[0].words)
            got.push_back(w.text);
    return got;
}

}  // namespace

// Letters 6 px wide and 2 px apart; a bracket, quote or hyphen a 2 px bar.
TEST(HuggingWords, JoinsWordsOnlyWhereTheInkShowsNoSpace)
{
    const struct {
        const char* what;
        std::vector<Glyph> left;
        std::vector<Glyph> right;
        const char* leftText;
        const char* rightText;
        std::vector<Glyph> between;  // ink neither word holds
        double pad;
        std::vector<std::string> want;
        bool doubtful;  // two letters joined: the cell is flagged
    } cases[] = {
        {"bracket hugging the word", {{10, 6}, {18, 6}, {26, 6}}, {{35, 2}, {40, 6}, {49, 2}}, "abc", "[n]", {}, 0,
         {"abc[n]"}, false},
        {"bracket after a space", {{10, 6}, {18, 6}, {26, 6}}, {{38, 2}, {43, 6}, {52, 2}}, "abc", "[n]", {}, 0,
         {"abc", "[n]"}, false},
        {"boxes padded over the blank", {{10, 6}, {18, 6}, {26, 6}}, {{35, 2}, {40, 6}, {49, 2}}, "abc", "[n]", {}, 2,
         {"abc[n]"}, false},
        {"letter split off its word", {{10, 6}, {18, 6}, {26, 6}}, {{33, 6}}, "Belgiu", "m", {}, 0, {"Belgium"}, true},
        {"letters at a thin space", {{10, 6}, {18, 6}, {26, 6}}, {{34, 6}, {42, 6}}, "of", "the", {}, 0,
         {"of", "the"}, false},
        {"a mark's wide blank in one word only", {{10, 6}, {20, 2}, {26, 6}}, {{35, 6}, {43, 6}}, "a+b", "cd", {}, 0,
         {"a+b", "cd"}, false},
        {"mark as wide as a letter", {{10, 6}, {18, 6}, {26, 6}}, {{35, 6}, {43, 6}, {51, 6}}, "abc", "(n)", {}, 0,
         {"abc", "(n)"}, false},
        {"letters in boxes reaching over each other", {{10, 6}, {18, 6}, {26, 6}}, {{33, 6}}, "Belgiu", "m", {}, 4,
         {"Belgiu", "m"}, false},
        {"glyph the reading left out", {{10, 6}, {18, 6}, {26, 6}}, {{40, 6}, {48, 6}}, "TERMINAL", "JOB",
         {{35, 2}}, 0, {"TERMINAL", "JOB"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(120, 60);
        const OCRWord left = drawn(image, c.leftText, c.left, c.pad);
        const OCRWord right = drawn(image, c.rightText, c.right, c.pad);
        for (const Glyph& g : c.between)
            fill(image, g.x, top + 5, g.w, 2, 20);
        std::vector<BBox> where;
        std::vector<BBox> doubtful;
        const std::vector<OCRLine> out = HuggingWords::joined({line({left, right})}, image, h, where, doubtful, {});
        ASSERT_EQ(out.size(), 1u);
        std::vector<std::string> got;
        for (const OCRWord& w : out[0].words)
            got.push_back(w.text);
        EXPECT_EQ(got, c.want);
        const bool joined = c.want.size() == 1;
        EXPECT_EQ(where.size(), joined ? 1u : 0u);
        EXPECT_EQ(doubtful.size(), c.doubtful ? 1u : 0u);
        if (joined) {
            EXPECT_EQ(out[0].text, c.want[0]);
        }
    }
}

// A rule or link underline running under both words inks every column; it must neither
// close the blank between them nor hide it.
TEST(HuggingWords, RowsInkedAcrossThePairTellNoLettersApart)
{
    Image image = plain(120, 60);
    const OCRWord left = drawn(image, "abc", {{10, 6}, {18, 6}, {26, 6}});
    const OCRWord right = drawn(image, "[n]", {{35, 2}, {40, 6}, {49, 2}});
    fill(image, 8, top + static_cast<int>(h) - 1, 46, 1, 20);
    const std::optional<HuggingWords::Blanks> blanks = HuggingWords::blanksOf(image, left, right, h, {});
    ASSERT_TRUE(blanks.has_value());
    EXPECT_EQ(blanks->between, 3);
    EXPECT_EQ(blanks->inside, 3);
}

// In code set in character cells (pitch 8: letters 4 px, marks 2 px, each centred in its
// cell) one empty cell or more between a mark and its neighbour is a space: the reading's
// word is parted there. Glyphs in neighbouring cells, and two letters, stay as read.
TEST(HuggingWords, EmptyCellsBesideAMarkPartAWordOfCode)
{
    const auto glyphs = [](const std::string& drawn, size_t from, size_t to) {
        return inCells(drawn, from, to, "[]-.,=", 4);
    };
    const struct {
        const char* what;
        std::string drawn;
        std::vector<size_t> starts;  // the cells the reading's words start in
        std::vector<std::string> want;
    } cases[] = {
        {"empty cells beside the marks", "a == b", {0}, {"a", "==", "b"}},
        {"an empty cell after a comma", "x[i], y", {0}, {"x[i],", "y"}},
        {"every glyph in the next cell", "x[i].y", {0}, {"x[i].y"}},
        {"two letters cells apart left as read", "ab  cd", {0}, {"abcd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(160, 80);
        std::vector<BBox> where;
        std::vector<BBox> doubtful;
        EXPECT_EQ(joinedInCells(image, c.drawn, c.starts, glyphs, where, doubtful), c.want);
        EXPECT_EQ(where.size(), c.want.size() > 1 ? 1u : 0u);
        EXPECT_TRUE(doubtful.empty());
    }
}

// Code set in cells (pitch 8, as above) beside proportional text: the reading parts it after
// a comma or before a bracket, whose glyph leaves room as wide as a space in its cell. Where
// the next word stands in the next cell it is one word, and the cell is flagged; an empty
// cell keeps the space, and neither letters alone, digits alone (proportional type sets
// digits in cells too) nor a word of two letters show that the text is set in cells.
TEST(HuggingWords, WordsOfCodeInNeighbouringCellsAreOne)
{
    const auto glyphs = [](const std::string& drawn, size_t from, size_t to) {
        return inCells(drawn, from, to, "[](){},;:", 6);
    };
    const struct {
        const char* what;
        std::string drawn;
        std::vector<size_t> starts;  // the cells the reading's words start in
        std::vector<std::string> want;
    } cases[] = {
        {"a word after a comma in the next cell", "{fill,item}", {0, 6}, {"{fill,item}"}},
        {"a bracket in the next cell", "milt(it)", {0, 4}, {"milt(it)"}},
        {"an empty cell after the comma", "{fill, item}", {0, 7}, {"{fill,", "item}"}},
        {"digits alone", "1998,2001", {0, 5}, {"1998,", "2001"}},
        {"a word of two letters", "of(it)", {0, 2}, {"of", "(it)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(200, 80);
        std::vector<BBox> where;
        std::vector<BBox> doubtful;
        EXPECT_EQ(joinedInCells(image, c.drawn, c.starts, glyphs, where, doubtful), c.want);
        EXPECT_EQ(doubtful.size(), c.want.size() == 1 ? 1u : 0u);
    }
}

// The reading may box a word over the marks after it ("context" boxed over its "()"), so the
// middle of the boxes' gap lies inside the word. A word of marks alone, each its own run of
// ink, names the blank that parts the two: a space's stays, a hugging pair's closes.
TEST(HuggingWords, BoxesReachingOverMarksPartAtTheMarksOwnBlank)
{
    const struct {
        const char* what;
        int marksAt;  // the first bracket's column; the letters end at 33
        std::vector<std::string> want;
    } cases[] = {
        {"a space before the brackets", 38, {"abcd", "()"}},
        {"brackets hugging the word", 35, {"abcd()"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(120, 60);
        OCRWord left = drawn(image, "abcd", {{10, 5}, {16, 5}, {22, 5}, {28, 5}});
        const OCRWord right = drawn(image, "()", {{c.marksAt, 2}, {c.marksAt + 4, 2}});
        left.bbox.w = right.bbox.maxX() - left.bbox.x;
        std::vector<BBox> where;
        std::vector<BBox> doubtful;
        const std::vector<OCRLine> out = HuggingWords::joined({line({left, right})}, image, h, where, doubtful, {});
        ASSERT_EQ(out.size(), 1u);
        std::vector<std::string> got;
        for (const OCRWord& w : out[0].words)
            got.push_back(w.text);
        EXPECT_EQ(got, c.want);
    }
}

// Code beside proportional text (pitch 8, as above): the reading parts a word at a stop in
// its cell, whose side room looks like a space; the glyphs on either side step one cell each
// across it, so it is one word, flagged. A space in code or in prose widens that step, and
// the words stay apart; glyphs all as wide, or figures, step evenly in proportional type too.
TEST(HuggingWords, GlyphsSteppingEvenlyAcrossThePartingAreOneWord)
{
    const auto glyphs = [](const std::string& drawn, size_t from, size_t to) {
        return inCells(drawn, from, to, ".", 6);
    };
    const struct {
        const char* what;
        std::string drawn;
        std::vector<size_t> starts;  // the cells the reading's words start in
        std::vector<std::string> want;
    } cases[] = {
        {"a stop in its cell", "yahoo.com", {0, 6}, {"yahoo.com"}},
        {"no glyph narrower than the letters", "abcdef", {0, 3}, {"abc", "def"}},
        {"figures alone", "1998.2001", {0, 5}, {"1998.", "2001"}},
        {"an empty cell between", "yahoo. com", {0, 7}, {"yahoo.", "com"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(200, 80);
        std::vector<OCRWord> read;
        for (size_t k = 0; k < c.starts.size(); ++k) {
            const size_t to = k + 1 < c.starts.size() ? c.starts[k + 1] : c.drawn.size();
            std::string text = c.drawn.substr(c.starts[k], to - c.starts[k]);
            std::erase(text, ' ');
            read.push_back(drawn(image, text, glyphs(c.drawn, c.starts[k], to)));
        }
        std::vector<BBox> where;
        std::vector<BBox> doubtful;
        const std::vector<OCRLine> out = HuggingWords::joined({line(read)}, image, h, where, doubtful, {});
        ASSERT_EQ(out.size(), 1u);
        std::vector<std::string> got;
        for (const OCRWord& w : out[0].words)
            got.push_back(w.text);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(doubtful.size(), c.want.size() == 1 ? 1u : 0u);
    }
}

// Proportional glyphs beside code may stand a whole number of cells apart by chance: "%W"
// (two wide glyphs, centres two cells apart) leaves a blank of two pixels between its inks,
// no empty cell, and stays one word; "a == b" set in cells is parted (as above).
TEST(HuggingWords, WholeCellStepsPartOnlyWhereTheInkLeavesAnEmptyCell)
{
    const auto glyphs = [](const std::string& drawn, size_t from, size_t to) {
        if (drawn == "%W")
            return std::vector<Glyph>{{10, 14}, {26, 14}};
        return inCells(drawn, from, to, "[]-.,=", 4);
    };
    const struct {
        const char* what;
        std::string drawn;
        std::vector<std::string> want;
    } cases[] = {
        {"proportional glyphs two cells apart", "%W", {"%W"}},
        {"empty cells beside the marks", "a == b", {"a", "==", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(160, 80);
        std::vector<BBox> where;
        std::vector<BBox> doubtful;
        EXPECT_EQ(joinedInCells(image, c.drawn, {0}, glyphs, where, doubtful), c.want);
    }
}
