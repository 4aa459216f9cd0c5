#include "VozudOzev/TextGrid/Words/DroppedUnderscores.hpp"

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

constexpr int top = 20;  // the word's box stands from here ...
constexpr int h = 16;    // ... this tall, the text height

// A word at x = 10 drawn glyph by glyph, 16 px apart: 'x' a letter (a block 12 px tall
// standing on the foot), '_' a flat stroke under the foot, '.' a stop on it, '-' a dash at
// mid-height.
OCRWord drawn(Image& image, const std::string& text, const std::string& glyphs)
{
    int x = 10;
    for (char g : glyphs) {
        if (g == 'x')
            fill(image, x, top, 6, 12, 20);
        else if (g == '_')
            fill(image, x - 5, top + 13, 12, 2, 20);
        else if (g == '.')
            fill(image, x + 2, top + 10, 2, 2, 20);
        else if (g == '-')
            fill(image, x - 3, top + 6, 10, 2, 20);
        x += 16;
    }
    return word(text, 10, top, x - 16 - 4, h);
}

}  // namespace

// One stroke under the foot more than the reading has underscores, between two letters,
// is the underscore it left out; a stop or a dash is no underscore, one the reading has is
// not put in twice, and where the glyphs and characters do not pair up nothing is guessed.
TEST(DroppedUnderscores, AStrokeUnderTheFootBetweenLettersIsAnUnderscore)
{
    const struct {
        const char* what;
        std::string text;
        std::string glyphs;
        std::string want;
    } cases[] = {
        {"dropped between two letters", "ME", "x_x", "M_E"},
        {"dropped beside one the reading has", "M2_P", "x_x_x", "M_2_P"},
        {"read already", "M_E", "x_x", "M_E"},
        {"a stop on the foot", "37", "x.x", "37"},
        {"a dash at mid-height", "ab", "x-x", "ab"},
        {"more characters than glyphs", "MEN", "x_x", "MEN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(200, 80);
        std::vector<OCRLine> lines{line({drawn(image, c.text, c.glyphs)})};
        std::vector<BBox> changed;
        const int n = DroppedUnderscores::read(lines, image, h, changed, {});
        EXPECT_EQ(lines[0].words[0].text, c.want);
        EXPECT_EQ(lines[0].text, c.want);
        const bool rewritten = c.want != c.text;
        EXPECT_EQ(n, rewritten ? 1 : 0);
        EXPECT_EQ(changed.size(), rewritten ? 1u : 0u);
        EXPECT_EQ(lines[0].words[0].rewritten, rewritten);
    }
}
