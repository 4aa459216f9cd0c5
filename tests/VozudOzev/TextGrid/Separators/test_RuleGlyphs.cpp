#include "VozudOzev/TextGrid/Separators/RuleGlyphs.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;

namespace {

constexpr double textHeight = 15;

// Glyphs of x-height (y 25..35) as blocks, 6 px wide and 2 px apart, from x on.
void glyphs(Image& image, int x, int count)
{
    for (int i = 0; i < count; ++i)
        fill(image, x + 8 * i, 25, 6, 10, 0);
}

struct Case {
    const char* name;
    void (*draw)(Image&);
    OCRWord word;
    const char* reread;  // what reading the part beside the rule gives
    const char* want;
};

}  // namespace

// A cell's rule read as the word's first or last character goes only where the ink shows a
// thin rule running past the word above and below, inside the word's box, and the reading
// without it is the word less that character; a letter's stem and a dark bar stay. An unsure
// word read with the rule as a bar takes the reading beside the rule of as many glyphs.
TEST(RuleGlyphs, CharacterReadFromARuleGoesWhenTheReadingWithoutItAgrees)
{
    const Case cases[] = {
        {"rule before the word", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("Jat", 19, 22, 20, 15), "at", "at"},
        {"rule after the word", [](Image& im) { glyphs(im, 24, 2); fill(im, 41, 5, 2, 50, 0); },
         word("atl", 24, 22, 20, 15), "at", "at"},
        {"a bar read before the inner line of a double rule",
         [](Image& im) { fill(im, 15, 5, 1, 50, 0); fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("|Jat", 14, 22, 25, 15), "at", "|at"},
        {"the reading keeps the character", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("Jat", 19, 22, 20, 15), "lat", "Jat"},
        {"the box stops short of the rule", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("at", 24, 22, 15, 15), "t", "at"},
        {"a tall stem ending the word",
         [](Image& im) { glyphs(im, 24, 1); fill(im, 32, 18, 2, 17, 0); fill(im, 36, 18, 2, 17, 0); },
         word("all", 24, 18, 14, 18), "al", "all"},
        {"a thick bar before the word", [](Image& im) { fill(im, 10, 5, 12, 50, 0); glyphs(im, 24, 2); },
         word("Jat", 19, 22, 20, 15), "at", "Jat"},
        // Read unsure with the rule as a bar, the letters beside it read again replace theirs.
        {"letters garbled beside a rule read as a bar", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("|aI", 19, 22, 20, 15, 0.3), "at", "|at"},
        {"a sure word beside a rule read as a bar", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("|aI", 19, 22, 20, 15, 0.9), "at", "|aI"},
        {"another count of glyphs read beside the rule", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("|aI", 19, 22, 20, 15, 0.3), "att", "|aI"},
        {"a digit read for a letter beside the rule", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("|li", 19, 22, 20, 15, 0.3), "1i", "|li"},
        {"a plain word recased beside the rule", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("|at", 19, 22, 20, 15, 0.3), "At", "|at"},
        {"a word of mixed case recased beside the rule", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("|aT", 19, 22, 20, 15, 0.3), "AT", "|AT"},
        // Read alone, the word less the rule's character may come back recased: the line's case stays.
        {"the rest read alone recased", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("lat", 19, 22, 20, 15), "At", "at"},
        // A box over the cell's rules above and below is as tall as the column rule between them.
        {"a box taking in the cell's rules",
         [](Image& im) { fill(im, 0, 15, 80, 1, 0); fill(im, 0, 45, 80, 1, 0); fill(im, 20, 15, 2, 31, 0); glyphs(im, 24, 2); },
         word("Jat", 19, 12, 20, 36), "at", "at"},
        // The rule read as a lookalike with a glyph beside it lost: read alone, the glyph takes its place.
        {"a glyph lost to the rule's lookalike", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("[t", 19, 22, 20, 15), "at", "at"},
        {"a lookalike read again for the lost glyph", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("[t", 19, 22, 20, 15), "1t", "[t"},
        {"other letters read again beside the lookalike", [](Image& im) { fill(im, 20, 5, 2, 50, 0); glyphs(im, 24, 2); },
         word("[t", 19, 22, 20, 15), "ab", "[t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = TestSupport::Canvas::plain(80, 60);
        c.draw(image);
        std::vector<OCRLine> lines{line({c.word}, c.word.confidence)};
        int reads = 0;
        const RuleGlyphs::Reader read = [&](const Image&) -> std::optional<std::string> {
            ++reads;
            return std::string(c.reread);
        };
        const int changed = RuleGlyphs::reread(lines, image, textHeight, read, {});
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0].words.size(), 1u);
        const OCRWord& w = lines[0].words[0];
        EXPECT_EQ(w.text, c.want);
        EXPECT_EQ(changed, w.text != c.word.text ? 1 : 0);
        EXPECT_EQ(w.rewritten, w.text != c.word.text);
        EXPECT_EQ(lines[0].text, c.want);
        if (w.text != c.word.text && w.text.front() != '|') {
            // The box keeps the glyphs' ink and leaves the rule's out.
            EXPECT_GE(w.bbox.x, 22);
            EXPECT_LE(w.bbox.maxX(), 41);
            EXPECT_LE(w.bbox.x, 24);
            EXPECT_GE(w.bbox.maxX(), 38);
        }
    }
}

// The crop read again holds the glyphs and none of the rule's ink.
TEST(RuleGlyphs, PartBesideTheRuleLeavesTheRuleOut)
{
    Image image = TestSupport::Canvas::plain(80, 60);
    fill(image, 20, 5, 2, 50, 0);
    glyphs(image, 24, 2);
    const std::optional<BBox> box = RuleGlyphs::besideRule(image, BBox{19, 22, 20, 15}, 3, true, textHeight, {});
    ASSERT_TRUE(box.has_value());
    EXPECT_GE(box->x, 22);
    EXPECT_LE(box->x, 24);
    EXPECT_GE(box->maxX(), 38);
    EXPECT_LE(box->y, 25);
    EXPECT_GE(box->maxY(), 35);
    // Ink beside the rule as many glyphs as the word has letters: the rule was no letter.
    EXPECT_FALSE(RuleGlyphs::besideRule(image, BBox{19, 22, 20, 15}, 2, true, textHeight, {}).has_value());
}
