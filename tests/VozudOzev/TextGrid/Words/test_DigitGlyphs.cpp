#include "VozudOzev/TextGrid/Words/DigitGlyphs.hpp"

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

constexpr int h = 12;  // the text height

// A word read as `text` whose glyphs are drawn at y as `shapes` says, one shape a glyph:
// 'B' a ring with a bar across its middle, 'I' a stem, 'L' a stem with a foot.
OCRWord drawn(Image& image, int y, const std::string& text, const std::string& shapes)
{
    int x = 10;
    for (char s : shapes) {
        fill(image, x, y, 2, h, 20);
        if (s == 'B') {
            fill(image, x + 5, y, 2, h, 20);
            fill(image, x, y, 7, 2, 20);
            fill(image, x, y + 5, 7, 3, 20);
        }
        if (s == 'B' || s == 'L')
            fill(image, x, y + h - 2, 7, 2, 20);
        x += 10;
    }
    return word(text, 10, y, x - 13, h);
}

struct Drawn {
    std::string text, shapes, want;
    bool doubted;
};

}  // namespace

// A digit drawn like glyphs read as one other digit and like none read as itself is doubted,
// and read as theirs where enough of them agree; a picture also read as itself, or unlike
// every other, is left alone.
TEST(DigitGlyphs, ADigitDrawnLikeAnotherIsDoubtedOrReadAsIt)
{
    const struct {
        const char* what;
        std::vector<Drawn> words;
    } cases[] = {
        {"three glyphs read otherwise rewrite it",
         {{"31", "BI", "81", true}, {"81", "BI", "81", false}, {"81", "BI", "81", false}, {"81", "BI", "81", false}}},
        {"one glyph read otherwise only doubts it", {{"31", "BI", "31", true}, {"81", "BI", "81", true}}},
        {"a glyph drawn alike and read as itself keeps it; the one read otherwise is doubted",
         {{"31", "BI", "31", false}, {"31", "BI", "31", false}, {"81", "BI", "81", true}}},
        {"unlike pictures read otherwise are left", {{"31", "LI", "31", false}, {"81", "BI", "81", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(60, 30 * static_cast<int>(c.words.size()) + 20);
        std::vector<OCRLine> lines;
        for (size_t i = 0; i < c.words.size(); ++i)
            lines.push_back(line({drawn(image, 10 + 30 * static_cast<int>(i), c.words[i].text, c.words[i].shapes)}));
        std::vector<BBox> changed;
        const DigitGlyphs::Tuning tuning;
        const DigitGlyphs::Outcome o = DigitGlyphs::agree(lines, image, image.grey(), h, changed, tuning);
        int rewritten = 0;
        for (size_t i = 0; i < c.words.size(); ++i) {
            const OCRWord& w = lines[i].words[0];
            const bool rewrites = c.words[i].want != c.words[i].text;
            EXPECT_EQ(w.text, c.words[i].want) << i;
            EXPECT_EQ(lines[i].text, c.words[i].want) << i;
            EXPECT_EQ(w.rewritten, rewrites) << i;
            EXPECT_EQ(w.confidence <= tuning.confidence, c.words[i].doubted) << i;
            rewritten += rewrites ? 1 : 0;
        }
        EXPECT_EQ(o.rewritten, rewritten);
        EXPECT_EQ(changed.size(), static_cast<size_t>(rewritten));
    }
}

// Pictures are compared with a pixel's shift allowed either way.
TEST(DigitGlyphs, DifferenceAllowsAPixelOfShift)
{
    const std::vector<float> dot = {0, 0, 0, 0, 9, 0, 0, 0, 0};
    const std::vector<float> moved = {0, 0, 0, 0, 0, 9, 0, 0, 0};
    const std::vector<float> far = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
    EXPECT_DOUBLE_EQ(DigitGlyphs::difference(dot, 3, 3, dot, 3, 3), 0);
    EXPECT_DOUBLE_EQ(DigitGlyphs::difference(dot, 3, 3, moved, 3, 3), 0);
    EXPECT_DOUBLE_EQ(DigitGlyphs::difference(dot, 3, 3, far, 4, 4), 1);
}
