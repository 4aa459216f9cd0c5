/*
 * Checks that RaisedAsterisks::read rewrites the mark after a number's two digits as asterisks
 * when its ink lies in the digits' upper half, one per blob or width of blob. It keeps degree
 * rings, inch ticks, baseline marks, a percent reading and non-numbers as read. Each case draws
 * two digit blocks plus the mark's ink, then checks the text, the count and one changed box per
 * rewritten word.
 */
#include "VozudOzev/TextGrid/Words/RaisedAsterisks.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

namespace {

// A 3 x 3 ring: a degree sign, blank at its middle.
void ring(Image& image, int x, int y)
{
    fill(image, x, y, 3, 1);
    fill(image, x, y + 2, 3, 1);
    fill(image, x, y, 1, 3);
    fill(image, x + 2, y, 1, 3);
}

}  // namespace

// Small print: two digits as blocks 4 px wide and 8 tall from y 12 to the baseline at 20,
// 6 px apart; after them, from x 23, the mark's ink drawn by `draw`.
TEST(RaisedAsterisks, BlobsInTheDigitsUpperHalfAfterThemAreAsterisks)
{
    const struct {
        const char* name;
        const char* read;
        void (*draw)(Image&);
        const char* expected;
    } cases[] = {
        {"one asterisk read as a quote", "63\"", [](Image& i) { fill(i, 23, 12, 4, 3); }, "63*"},
        {"two apart, read as a degree sign", "63\u00b0", [](Image& i) { fill(i, 23, 12, 4, 3); fill(i, 28, 12, 4, 3); },
         "63**"},
        {"two run together, read as nothing", "63", [](Image& i) { fill(i, 23, 12, 8, 3); }, "63**"},
        {"a degree sign's ring stays", "63\u00b0", [](Image& i) { ring(i, 23, 12); }, "63\u00b0"},
        {"an inch mark's ticks stay", "63\"", [](Image& i) { fill(i, 23, 12, 1, 3); fill(i, 25, 12, 1, 3); }, "63\""},
        {"a mark on the baseline is no asterisk", "63'", [](Image& i) { fill(i, 23, 17, 4, 3); }, "63'"},
        {"a percent sign read stays", "63%", [](Image& i) { fill(i, 23, 12, 4, 3); }, "63%"},
        {"a word, not a number", "ab\"", [](Image& i) { fill(i, 23, 12, 4, 3); }, "ab\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The digits fill x 10–14 and 16–20 from y 12 to the baseline at 20, so marks drawn from x
        // 23 follow them.
        Image image = plain(60, 30);
        fill(image, 10, 12, 4, 8);
        fill(image, 16, 12, 4, 8);
        c.draw(image);
        // The box spans x 9 to 33 and y 11 to 21, enclosing the digits and marks up to x 32.
        std::vector<OCRLine> lines{line({word(c.read, 9, 11, 24, 10)})};
        std::vector<BBox> changed;
        // 8 is the digits' height as drawn.
        const int n = RaisedAsterisks::read(lines, image, 8, changed, RaisedAsterisks::Tuning{});
        EXPECT_EQ(lines[0].words[0].text, c.expected);
        // Two blobs and one double-width blob both become "**" in a single word, so the count is 1
        // either way.
        EXPECT_EQ(n, std::string(c.read) != c.expected ? 1 : 0);
        EXPECT_EQ(changed.size(), static_cast<size_t>(n));
    }
}
