/*
 * Tests that a plus-minus sign run together with digits is told apart from look-alike glyphs by
 * its ink, and that a line's words are parted around it. Glyphs are drawn pixel by pixel from row
 * patterns, so each case's ink is known exactly. GluedPlusMinus::drawn is asked whether a sign
 * stands in a drawn span, and GluedPlusMinus::part rewrites a line through a scripted reader that
 * answers by where a piece starts. The expected text joins value, sign and error with spaces, and
 * each word's rewritten flag shows whether it came from a re-read piece.
 */
#include "VozudOzev/TextGrid/Words/GluedPlusMinus.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

// Every pattern has seven rows, so row 6 (top + 6 = 16) is the foot; the stop and the signs begin
// with empty rows to sit low on the line.
constexpr int top = 10;  // the glyphs' top row; digits 7 px tall, foot at row 16

// Glyphs as small print draws them, one string per row from the top ('#' ink).
const std::map<char, std::vector<std::string>> glyphs{
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
    {'3', {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
    {'9', {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
    {'0', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'.', {"", "", "", "", "", "", "#"}},
    {'P', {"", "", "..#..", "..#..", "#####", "..#..", "#####"}},  // the plus-minus
    {'+', {"", "", "..#..", "..#..", "#####", "..#..", "..#.."}},
    {'=', {"", "", "", "", "#####", ".....", "#####"}},
};

// The text drawn from x on, a blank column between glyphs; returns where it ends.
int draw(Image& image, const std::string& text, int x)
{
    for (char c : text) {
        const std::vector<std::string>& rows = glyphs.at(c);
        int width = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t i = 0; i < rows[r].size(); ++i)
                if (rows[r][i] == '#')
                    fill(image, x + static_cast<int>(i), top + static_cast<int>(r), 1, 1, 20);
            // Empty rows count as zero width, so a glyph is as wide as its widest row.
            width = std::max(width, static_cast<int>(rows[r].size()));
        }
        // One blank column follows each glyph: '1' (3 wide) drawn at x 5 leaves the next glyph at
        // 9.
        x += width + 1;
    }
    // The returned x is one past that trailing blank, so end - 2 is the last inked column.
    return x;
}

}  // namespace

TEST(GluedPlusMinus, TellsTheSignFromTheDigitsRunTogetherWithIt)
{
    const struct {
        const char* what;
        const char* drawn;
        bool want;
    } cases[] = {
        {"plus-minus", "P", true},
        {"plus", "+", false},
        {"equals sign", "=", false},
        {"small two: a bar over a base as wide", "2", false},
        {"serif one: three columns, bars at its top and foot", "1", false},
        {"three", "3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh page per case, so no earlier glyph's ink shows in the box.
        Image image = plain(30, 30);
        const int end = draw(image, c.drawn, 5);
        // The box starts one column left of the ink and is 7 rows tall, the digits' height.
        EXPECT_EQ(GluedPlusMinus::drawn(image, BBox{4, top, 20, 7}, 5, end - 2, {}).has_value(), c.want);
    }
}

TEST(GluedPlusMinus, ANumberRunTogetherWithTheSignIsReadAgainOnEitherSide)
{
    // "13.9 ± 2.0" drawn; the pieces' readings are scripted by where they start.
    Image image = plain(80, 30);
    // "13.9" drawn from 2 ends at 18, and the extra blank puts the sign at 19; the sign ends at
    // 25, so the error starts at 26 and "2.0" ends at 38.
    const int sign = draw(image, "13.9", 2) + 1;
    const int error = draw(image, "P", sign) + 1;
    const int end = draw(image, "2.0", error);
    // Only pieces starting at column 2 or at the error's column read as numbers; any other start
    // reads as nothing.
    const std::map<int, std::string> readings{{2, "13.9"}, {error, "2.0"}};
    const auto read = [&](const BBox& box) -> std::optional<std::string> {
        const auto it = readings.find(static_cast<int>(box.x));
        return it == readings.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // From the first ink column to the last, here 36 px.
    const double w = end - 2;
    // Every piece reads as text that is no number, so no word may be parted.
    const auto noNumber = [](const BBox&) -> std::optional<std::string> { return "Mea"; };
    const struct {
        const char* what;
        std::vector<OCRWord> words;
        GluedPlusMinus::Reader read;
        std::string want;
        std::vector<bool> rewritten;  // per word: the pieces are flagged, words left as read are not
    } cases[] = {
        {"sign and both numbers one word", {word("1394209", 2, top, w, 7)}, read, "13.9 \u00B1 2.0", {true, true, true}},
        {"sign at the end, the error apart", {word("139+", 2, top, error - 3, 7), word("20", error, top, end - error, 7)},
         read, "13.9 \u00B1 20", {true, true, false}},
        {"sign at the start, the value apart",
         {word("13.9", 2, top, sign - 3, 7), word("42.0", sign, top, end - sign, 7)}, read, "13.9 \u00B1 2.0",
         {false, true, true}},
        {"no number before a sign at the start", {word("42.0", sign, top, end - sign, 7)}, read, "42.0", {false}},
        {"a piece that reads as no number", {word("Mean4", 2, top, error - 3, 7), word("20", error, top, end - error, 7)},
         noNumber, "Mean4 20", {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<OCRLine> lines{line(c.words)};
        // A line is parted exactly when the pass yields more words than it was given: one word
        // with three flags, but two words with two flags are left as read.
        const bool parts = c.words.size() != c.rewritten.size();
        EXPECT_EQ(GluedPlusMinus::part(lines, image, c.read, {}), parts ? 1 : 0);
        EXPECT_EQ(lines[0].text, c.want);
        std::vector<bool> rewritten;
        for (const OCRWord& word : lines[0].words)
            rewritten.push_back(word.rewritten);
        EXPECT_EQ(rewritten, c.rewritten);
    }
}
