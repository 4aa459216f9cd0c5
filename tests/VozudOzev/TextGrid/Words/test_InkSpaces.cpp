#include "VozudOzev/TextGrid/Words/InkSpaces.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

constexpr int top = 10;       // the glyphs stand from here ...
constexpr double h = 12;      // ... this tall
constexpr int glyphWidth = 5;
constexpr int letterGap = 2;  // the blank between two letters of a word ...
constexpr int wordGap = 8;    // ... and between two words

// A line of glyphs drawn from `drawn` (a blank a word gap) and read as the words of
// `read` (the same glyphs, parted where the reading put its spaces); each read word's box
// is its glyphs' extent. The texts the pass gives back, and how many spaces it took out and
// put in.
struct Outcome {
    std::vector<std::string> words;
    int joined = 0;
    int split = 0;
    size_t changed = 0;
};

Outcome spacedLine(const std::string& drawn, const std::string& read)
{
    Image image = plain(240, 40);
    std::vector<int> xs;
    int x = 4;
    for (const char c : drawn) {
        if (c == ' ') {
            x += wordGap - letterGap;
            continue;
        }
        // A ring of strokes: letters leave the page showing inside them.
        fill(image, x, top, 1, static_cast<int>(h), 20);
        fill(image, x + glyphWidth - 1, top, 1, static_cast<int>(h), 20);
        fill(image, x, top, glyphWidth, 1, 20);
        fill(image, x, top + static_cast<int>(h) - 1, glyphWidth, 1, 20);
        // An "f" hooks over the blank after it above the other letters' tops.
        if (c == 'f')
            fill(image, x, top - 2, glyphWidth + 1, 1, 20);
        xs.push_back(x);
        x += glyphWidth + letterGap;
    }
    std::vector<OCRWord> words;
    size_t k = 0;
    for (size_t from = 0; from <= read.size();) {
        const size_t to = std::min(read.find(' ', from), read.size());
        const std::string text = read.substr(from, to - from);
        const int x0 = xs[k];
        k += text.size();
        const int rise = text.find('f') == std::string::npos ? 0 : 2;
        words.push_back(word(text, x0, top - rise, xs[k - 1] + glyphWidth - x0, h + rise));
        from = to + 1;
    }
    Outcome o;
    std::vector<BBox> changed;
    const std::vector<OCRLine> out = InkSpaces::spaced({line(words)}, image, h, changed, o.joined, o.split, {});
    for (const OCRWord& w : out.front().words)
        o.words.push_back(w.text);
    o.changed = changed.size();
    return o;
}

TEST(InkSpaces, BlanksPartIntoLetterAndWordGapsOnlyWhenTheyPartCleanly)
{
    const struct {
        const char* name;
        std::vector<int> widths;
        std::optional<std::pair<int, int>> want;  // widest letter gap, narrowest word gap
    } cases[] = {
        {"two groups", {1, 2, 1, 6, 2, 7, 1}, std::pair{2, 6}},
        {"the first step above the letters", {0, 1, 1, 5, 12}, std::pair{1, 5}},
        {"a blank between the groups", {1, 2, 1, 3, 6}, std::nullopt},
        {"letter gaps only", {1, 2, 2, 1, 2}, std::nullopt},
        {"too few letter gaps to tell", {1, 2, 6, 7}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<InkSpaces::Parting> p = InkSpaces::parted(c.widths, 14, {});
        ASSERT_EQ(p.has_value(), c.want.has_value());
        if (p) {
            EXPECT_EQ(p->widestLetter, c.want->first);
            EXPECT_EQ(p->narrowestWord, c.want->second);
        }
    }
}

TEST(InkSpaces, WordsFollowTheGapsTheInkShows)
{
    const struct {
        const char* drawn;
        const char* read;
        std::vector<std::string> want;
        int joined;
        int split;
    } cases[] = {
        {"abc def gh", "abcdef gh", {"abc", "def", "gh"}, 0, 1},      // a space lost
        {"ab-cd ef", "ab- cd ef", {"ab-cd", "ef"}, 1, 0},             // a space put in beside a mark
        {"abcd ef", "ab cd ef", {"abcd", "ef"}, 1, 0},                // a letter gap among wider spaces
        {"abfd ef", "abf d ef", {"abf", "d", "ef"}, 0, 0},            // a hook over the blank hides a space
        {"1234 ef", "12 34 ef", {"12", "34", "ef"}, 0, 0},            // figures stay apart
        {"abc def", "abcdef", {"abcdef"}, 0, 0},                      // no word gap the reading agrees with
        {"abc de fgh", "abc de fgh", {"abc", "de", "fgh"}, 0, 0},     // as read
        {"abc 123 4", "abc 1234", {"abc", "1234"}, 0, 0},             // never inside a number
        {"ab cd", "a b cd", {"a", "b", "cd"}, 0, 0},                  // too few letter gaps to tell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        const Outcome o = spacedLine(c.drawn, c.read);
        EXPECT_EQ(o.words, c.want);
        EXPECT_EQ(o.joined, c.joined);
        EXPECT_EQ(o.split, c.split);
        EXPECT_EQ(o.changed, static_cast<size_t>(c.joined + c.split));
    }
}

}  // namespace
