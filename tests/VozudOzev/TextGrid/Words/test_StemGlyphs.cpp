#include "VozudOzev/TextGrid/Words/StemGlyphs.hpp"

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

constexpr int h = 20;  // the text height

// A word read as `text` whose glyphs are drawn at y as `shapes` says, one shape a glyph:
// 'B' a plain stem, 'O' a stem with a flag and a foot (the digit one), ':' two dots, '9' a ring.
OCRWord drawn(Image& image, int y, const std::string& text, const std::string& shapes)
{
    int x = 10;
    for (char s : shapes) {
        int w = 3;
        if (s == 'B') {
            fill(image, x, y, 3, h, 20);
        } else if (s == 'O') {
            fill(image, x + 3, y, 3, h, 20);
            fill(image, x, y + 2, 4, 3, 20);
            fill(image, x, y + h - 3, 9, 3, 20);
            w = 9;
        } else if (s == ':') {
            fill(image, x, y + 6, 3, 3, 20);
            fill(image, x, y + h - 3, 3, 3, 20);
        } else {
            fill(image, x, y, 8, 3, 20);
            fill(image, x, y + h - 3, 8, 3, 20);
            fill(image, x, y, 3, h, 20);
            fill(image, x + 5, y, 3, h, 20);
            w = 8;
        }
        x += w + 4;
    }
    return word(text, 10, y, x - 14, h);
}

struct Drawn {
    std::string text, shapes, want;
};

}  // namespace

// A stem standing apart, where the page's digit one is drawn otherwise, takes the letter most
// of its pictures were read as; nothing is known where it is drawn like the digit, without a
// digit one to compare, from one letter reading, or inside a word.
TEST(StemGlyphs, AStemStandingApartIsReadAsItsPicture)
{
    const struct {
        const char* what;
        std::vector<Drawn> words;
    } cases[] = {
        {"plain stems read as digits take the letter",
         {{"I:9", "B:9", "I:9"},
          {"I:9", "B:9", "I:9"},
          {"1:9", "B:9", "I:9"},
          {"l:9", "B:9", "I:9"},
          {"19", "O9", "19"}}},
        {"stems drawn like the digit one keep their readings",
         {{"I:9", "O:9", "I:9"}, {"I:9", "O:9", "I:9"}, {"1:9", "O:9", "1:9"}, {"91", "9O", "91"}}},
        {"no digit one on the page to compare",
         {{"I:9", "B:9", "I:9"}, {"I:9", "B:9", "I:9"}, {"1:9", "B:9", "1:9"}}},
        {"one letter reading decides nothing",
         {{"l:9", "B:9", "l:9"}, {"1:9", "B:9", "1:9"}, {"19", "O9", "19"}}},
        {"a digit one beside plain stems keeps its reading",
         {{"I:9", "B:9", "I:9"}, {"I:9", "B:9", "I:9"}, {"1:9", "O:9", "1:9"}, {"19", "O9", "19"}}},
        {"a stem inside a word is left",
         {{"In", "B9", "In"}, {"In", "B9", "In"}, {"ln", "B9", "ln"}, {"19", "O9", "19"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(120, 40 * static_cast<int>(c.words.size()) + 20);
        std::vector<OCRLine> lines;
        for (size_t i = 0; i < c.words.size(); ++i)
            lines.push_back(line({drawn(image, 20 + 40 * static_cast<int>(i), c.words[i].text, c.words[i].shapes)}));
        std::vector<BBox> changed;
        const int n = StemGlyphs::agree(lines, image, h, changed, {});
        int rewritten = 0;
        for (size_t i = 0; i < c.words.size(); ++i) {
            const OCRWord& w = lines[i].words[0];
            EXPECT_EQ(w.text, c.words[i].want) << i;
            EXPECT_EQ(w.rewritten, c.words[i].want != c.words[i].text) << i;
            EXPECT_EQ(lines[i].text, c.words[i].want) << i;
            rewritten += c.words[i].want != c.words[i].text ? 1 : 0;
        }
        EXPECT_EQ(n, rewritten);
        EXPECT_EQ(changed.size(), static_cast<size_t>(rewritten));
    }
}
