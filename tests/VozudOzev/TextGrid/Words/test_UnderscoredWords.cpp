/*
 * Tests the two joins in UnderscoredWords on drawn pages. `joined` reads a stroke in the blank
 * between two read words and writes them as one word with an underscore. `joinedUnderlined` does
 * the same under a link's underline, but only when the underlined blank is wide against the page's
 * word space. Each case draws "abc" at x 10 and "def" further right, adds its own strokes, then
 * checks the words, the line text, the rewritten flag on the first word and the boxes collected in
 * `where`.
 */
#include "VozudOzev/TextGrid/Words/UnderscoredWords.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

constexpr int top = 20;   // the letters stand from here ...
constexpr int foot = 31;  // ... to this row, 12 px tall
constexpr int letter = 6; // letter width; letters 2 px apart

// Three letters from x on.
void letters(Image& image, int x)
{
    // Letters start every letter + 2 = 8 px and are foot - top + 1 = 12 rows tall; from x 10 they
    // stand at 10, 18 and 26, so the last ends at 31.
    for (int i = 0; i < 3; ++i)
        fill(image, x + i * (letter + 2), top, letter, foot - top + 1, 20);
}

// "abc" at 10..31 and "def" from `right` on, with whatever `draw` adds.
Image page(int right, const std::function<void(Image&)>& draw)
{
    Image image = plain(140, 60);
    letters(image, 10);
    letters(image, right);
    // Draws after the letters, so a case's stroke may run under or over them.
    draw(image);
    return image;
}

}  // namespace

TEST(UnderscoredWords, JoinsWordsOnlyAtAnUnderscoreStroke)
{
    // The plain-space case draws nothing into the blank.
    const auto none = [](Image&) {};
    const struct {
        const char* what;
        Image image;
        int right;          // where "def" starts
        const char* left;   // the words as read
        const char* next;
        // The character pitch, if any, handed to `joined`; with 8.0 the 16 px stroke below the 18
        // px blank 32..49 is read as two underscores, "abc__def".
        std::optional<double> pitch;
        std::vector<std::string> want;
    } cases[] = {
        {"stroke under the foot of the blank", page(42, [](Image& i) { fill(i, 32, foot + 3, 9, 2, 20); }), 42,
         "abc", "def", std::nullopt, {"abc_def"}},
        {"faint stroke (a terminal's grey)", page(42, [](Image& i) { fill(i, 32, foot + 3, 9, 1, 130); }), 42, "abc",
         "def", std::nullopt, {"abc_def"}},
        {"pale one-pixel stroke right under the letters (small print)",
         page(42, [](Image& i) { fill(i, 32, foot + 1, 9, 1, 170); }), 42, "abc", "def", std::nullopt, {"abc_def"}},
        {"palest stroke, paler than a fifth of the letters' contrast",
         page(42, [](Image& i) { fill(i, 32, foot + 3, 9, 2, 212); }), 42, "abc", "def", std::nullopt, {"abc_def"}},
        {"pale underline right under the words", page(42, [](Image& i) { fill(i, 10, foot + 1, 54, 1, 170); }), 42,
         "abc", "def", std::nullopt, {"abc", "def"}},
        {"a sign alone is no part of an identifier", page(42, [](Image& i) { fill(i, 32, foot + 3, 9, 2, 20); }), 42,
         "\u00B1", "def", std::nullopt, {"\u00B1", "def"}},
        {"underscore read with the next word", page(42, [](Image& i) { fill(i, 32, foot + 3, 9, 2, 20); }), 42, "abc",
         "_def", std::nullopt, {"abc_def"}},
        {"two pitches of stroke in monospace", page(50, [](Image& i) { fill(i, 32, foot + 3, 16, 2, 20); }), 50,
         "abc", "def", 8.0, {"abc__def"}},
        {"plain space", page(42, none), 42, "abc", "def", std::nullopt, {"abc", "def"}},
        {"dash at mid height", page(42, [](Image& i) { fill(i, 32, 26, 9, 2, 20); }), 42, "abc", "def",
         std::nullopt, {"abc", "def"}},
        {"link underline under the words", page(42, [](Image& i) { fill(i, 10, foot + 3, 54, 2, 20); }), 42, "abc",
         "def", std::nullopt, {"abc", "def"}},
        {"underline broken around the letters' descenders",
         page(42,
              [](Image& i) {
                  // The pieces span 10..21, 32..40 and 44..63, so the stroke in the blank runs in
                  // line with strokes under both words, and the case expects no join.
                  fill(i, 10, foot + 3, 12, 2, 20);
                  fill(i, 32, foot + 3, 9, 2, 20);
                  fill(i, 44, foot + 3, 20, 2, 20);
              }),
         42, "abc", "def", std::nullopt, {"abc", "def"}},
        {"lone underscore between spaces", page(50, [](Image& i) { fill(i, 37, foot + 3, 8, 2, 20); }), 50, "abc",
         "def", std::nullopt, {"abc", "def"}},
        {"thick bar under the blank", page(42, [](Image& i) { fill(i, 32, foot + 3, 9, 6, 20); }), 42, "abc", "def",
         std::nullopt, {"abc", "def"}},
        {"the words' own underscore, read already", page(42, [](Image& i) { fill(i, 32, foot + 3, 9, 2, 20); }), 42,
         "abc", "d_ef", std::nullopt, {"abc", "d_ef"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both word boxes are 22 x 12 at the letters' top, matching the drawn ink.
        const std::vector<OCRLine> lines{line({word(c.left, 10, top, 22, 12), word(c.next, c.right, top, 22, 12)})};
        std::vector<BBox> where;
        // 12 is the text height, the same as the letters' drawn height.
        const std::vector<OCRLine> out = UnderscoredWords::joined(lines, c.image, 12, c.pitch, where, {});
        ASSERT_EQ(out.size(), 1u);
        std::vector<std::string> got;
        for (const OCRWord& w : out[0].words)
            got.push_back(w.text);
        EXPECT_EQ(got, c.want);
        // A single expected word marks a join: that should add exactly one box to `where` and flag
        // the joined word.
        const bool joined = c.want.size() == 1;
        EXPECT_EQ(where.size(), joined ? 1u : 0u);
        EXPECT_EQ(out[0].words[0].rewritten, joined);  // the cell is flagged
        if (joined)
            EXPECT_EQ(out[0].text, c.want[0]);
    }
}

namespace {

constexpr int spaced = 60;  // the top of a line of plain words a 4 px word space apart

// "abc" and "def" as on `page`, with room below for a line of plain words.
Image linkPage(int right, const std::function<void(Image&)>& draw)
{
    // The page is 90 px tall so the plain line at y 60 fits below the two words, 12 rows of it.
    Image image = plain(140, 90);
    letters(image, 10);
    letters(image, right);
    draw(image);
    return image;
}

// Two-letter words from x on, `blank` pixels apart, at `y`.
std::vector<OCRWord> spacedWords(Image& image, int y, int count, int blank)
{
    std::vector<OCRWord> words;
    // Each word is two letters, 6 + 2 + 6 = 14 px wide, so x steps by 14 + blank; with count 4 and
    // blank 4 the words start at 10, 28, 46 and 64, giving three blanks to measure.
    for (int i = 0, x = 10; i < count; ++i, x += 14 + blank) {
        fill(image, x, y, letter, foot - top + 1, 20);
        fill(image, x + letter + 2, y, letter, foot - top + 1, 20);
        words.push_back(word("ab", x, y, 14, 12));
    }
    return words;
}

}  // namespace

TEST(UnderscoredWords, JoinsALinksWordsWhereItsUnderlineHidesTheUnderscore)
{
    const auto underline = [](int right) {
        // Runs one row at foot + 2 from x 10 to the end of "def" (right + 22); for right 41 that
        // is 53 px, past both words and the blank 32..40.
        return [right](Image& i) { fill(i, 10, foot + 2, right + 22 - 10, 1, 20); };
    };
    const struct {
        const char* what;
        int right;  // where "def" starts, after "abc" at 10..31
        std::function<void(Image&)> draw;
        int plainWords;  // words a word space apart on the page
        std::optional<double> pitch;
        bool joined;
    } cases[] = {
        {"underlined blank twice the page's word space", 41, underline(41), 4, std::nullopt, true},
        {"underlined blank of a word space and a bit", 37, underline(37), 4, std::nullopt, false},
        {"the same blank not underlined", 41, [](Image&) {}, 4, std::nullopt, false},
        {"a rule under the row, running on past the words", 41,
         [](Image& i) { fill(i, 0, foot + 2, 140, 1, 20); }, 4, std::nullopt, false},
        {"too few blanks to tell the word space", 41, underline(41), 2, std::nullopt, false},
        {"monospace: an underscore is as wide as a space", 41, underline(41), 4, 8.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = linkPage(c.right, c.draw);
        std::vector<OCRLine> lines{line({word("abc", 10, top, 22, 12), word("def", c.right, top, 22, 12)}),
                                   line(spacedWords(image, spaced, c.plainWords, 4))};
        std::vector<BBox> where;
        const std::vector<OCRLine> out = UnderscoredWords::joinedUnderlined(lines, image, 12, c.pitch, where, {});
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].text, c.joined ? "abc_def" : "abc def");
        EXPECT_EQ(out[0].words[0].rewritten, c.joined);  // the cell is flagged
        EXPECT_EQ(where.size(), c.joined ? 1u : 0u);
        // The plain line must keep all its words whatever happens to the first line.
        EXPECT_EQ(out[1].words.size(), static_cast<size_t>(c.plainWords));
    }
}
