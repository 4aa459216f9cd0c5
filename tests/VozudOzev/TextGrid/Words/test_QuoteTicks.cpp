/*
 * Checks that QuoteTicks::read turns a double quote or exclamation mark at a word's start or end
 * into a single quote when the image shows one short tick there. It keeps the reading when the ink
 * is two ticks, or a stroke with a dot. Each case draws three letters and its marks, reads one
 * word boxed from x 10 to 46, and checks the text, the returned count, the rewritten flag and the
 * changed boxes.
 */
#include "VozudOzev/TextGrid/Words/QuoteTicks.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

constexpr int top = 20;  // letters 12 px tall from here, 6 px wide and 2 px apart

// Three letters from x on, with whatever `draw` adds.
Image word3(int x, const std::function<void(Image&)>& draw)
{
    Image image = plain(80, 50);
    // With x = 18 the letters span 18–24, 26–32 and 34–40, leaving x 10 to 17 for an opening tick;
    // with x = 10 they end at 32, leaving 35 on for a closing mark.
    for (int i = 0; i < 3; ++i)
        fill(image, x + i * 8, top, 6, 12, 20);
    draw(image);
    return image;
}

// A tick is 2 px wide and 4 tall from the letters' top, a third of their 12 px, in the letters'
// dark ink.
void tickAt(Image& image, int x) { fill(image, x, top, 2, 4, 20); }

}  // namespace

TEST(QuoteTicks, ReadsALoneTickAsASingleQuote)
{
    const struct {
        const char* what;
        Image image;
        const char* read;
        const char* want;
    } cases[] = {
        {"one tick opening the word", word3(18, [](Image& i) { tickAt(i, 10); }), "\"abc", "'abc"},
        {"two ticks: a double quote", word3(18,
                                            [](Image& i) {
                                                tickAt(i, 10);
                                                tickAt(i, 13);
                                            }),
         "\"abc", "\"abc"},
        {"a pale second tick in small type", word3(18,
                                                   [](Image& i) {
                                                       tickAt(i, 10);
                                                       // A second tick only 1 px tall and pale (200) still
                                                       // pairs with the first, so the double quote is kept.
                                                       fill(i, 13, top, 2, 1, 200);
                                                   }),
         "\"abc", "\"abc"},
        {"one tick closing the word", word3(10, [](Image& i) { tickAt(i, 35); }), "abc!", "abc'"},
        {"an exclamation mark, its dot on the baseline", word3(10,
                                                               [](Image& i) {
                                                                   // The stroke runs 8 px and the dot fills top + 10 to
                                                                   // the baseline at top + 12.
                                                                   fill(i, 35, top, 2, 8, 20);
                                                                   fill(i, 35, top + 10, 2, 2, 20);
                                                               }),
         "abc!", "abc!"},
        {"one tick at each end", word3(18,
                                       [](Image& i) {
                                           tickAt(i, 10);
                                           // Ticks at 10 and 43 flank letters ending at 40, so
                                           // both marks change.
                                           tickAt(i, 43);
                                       }),
         "\"abc!", "'abc'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<OCRLine> lines{line({word(c.read, 10, top, 36, 12)})};
        std::vector<BBox> changed;
        // 12 is the letters' height as drawn.
        const int n = QuoteTicks::read(lines, c.image, 12, changed, {});
        const bool rewritten = std::string(c.read) != c.want;
        EXPECT_EQ(lines[0].words[0].text, c.want);
        // The count is per word: the tick-at-each-end case changes two characters and still
        // expects 1.
        EXPECT_EQ(n, rewritten ? 1 : 0);
        EXPECT_EQ(lines[0].words[0].rewritten, rewritten);  // the cell is flagged
        EXPECT_EQ(changed.size(), rewritten ? 1u : 0u);
    }
}
