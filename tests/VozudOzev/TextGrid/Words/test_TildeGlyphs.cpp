#include "VozudOzev/TextGrid/Words/TildeGlyphs.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

constexpr int top = 20;  // the words' boxes stand from here ...
constexpr int h = 20;    // ... this tall, the text height

// What the first glyph of a word is drawn as.
enum class First { wave, bar, none };

// A word at x = 10: its first glyph as asked, 10 px wide about the middle of the text, then
// `letters` letters, each a stroke as tall as the text's body, 10 px apart.
OCRWord drawn(Image& image, const std::string& text, First first, int letters)
{
    int x = 10;
    if (first == First::wave) {
        // A stroke two pixels thick that rises, falls below its start and rises again.
        const int rise[] = {2, 1, 0, 0, 1, 2, 3, 3, 2, 1};
        for (int k = 0; k < 10; ++k)
            fill(image, x + k, top + 8 + rise[k], 1, 2, 20);
    } else if (first == First::bar) {
        fill(image, x, top + 9, 10, 2, 20);
    }
    if (first != First::none)
        x += 14;
    for (int k = 0; k < letters; ++k, x += 10)
        fill(image, x, top + 6, 3, h - 6, 20);
    return word(text, 10, top, x - 10, h);
}

}  // namespace

// The first glyph drawn as a tilde is read as one: for a dash always, for another character
// only where the word shows one glyph per character; a dropped tilde is not guessed back,
// nor is a digit given up.
TEST(TildeGlyphs, AFirstGlyphDrawnAsATildeIsReadAsOne)
{
    const struct {
        const char* what;
        std::string text;
        First first;
        int letters;
        std::string want;
    } cases[] = {
        {"a dash read for the tilde", "-sregex", First::wave, 6, "~sregex"},
        {"a letter read for the tilde", "Mi", First::wave, 1, "~i"},
        {"a flat dash stays", "-x", First::bar, 1, "-x"},
        {"the tilde dropped: the glyphs outnumber the characters", "u", First::wave, 1, "u"},
        {"a letter that is no tilde", "li", First::none, 2, "li"},
        {"a tilde read as one", "~i", First::wave, 1, "~i"},
        {"a digit read there is kept", "28", First::wave, 1, "28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(200, 80);
        std::vector<OCRLine> lines{line({drawn(image, c.text, c.first, c.letters)})};
        std::vector<BBox> changed;
        const int n = TildeGlyphs::read(lines, image, image.grey(), h, changed, {});
        EXPECT_EQ(lines[0].words[0].text, c.want);
        EXPECT_EQ(lines[0].text, c.want);
        const bool rewritten = c.want != c.text;
        EXPECT_EQ(n, rewritten ? 1 : 0);
        EXPECT_EQ(changed.size(), rewritten ? 1u : 0u);
        EXPECT_EQ(lines[0].words[0].rewritten, rewritten);
    }
}

// A table's rule beside or around the word is no glyph of it.
TEST(TildeGlyphs, ARuleBesideTheWordIsNoGlyph)
{
    Image image = plain(200, 80);
    std::vector<OCRLine> lines{line({drawn(image, "Mi", First::wave, 1)})};
    fill(image, 8, top - 4, 1, h + 8, 20);  // the column's rule, a blank column off the tilde
    fill(image, 8, top - 4, 60, 1, 20);     // the row's rules above and below
    fill(image, 8, top + h + 3, 60, 1, 20);
    std::vector<BBox> changed;
    EXPECT_EQ(TildeGlyphs::read(lines, image, image.grey(), h, changed, {}), 1);
    EXPECT_EQ(lines[0].words[0].text, "~i");
}
