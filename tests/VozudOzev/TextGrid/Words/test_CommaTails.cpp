#include "VozudOzev/TextGrid/Words/CommaTails.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

// Glyphs 6 x 14 px standing on a baseline at y 30, 9 px apart from x 12, with a mark 3 px wide
// in the place of every "." or "," read: a dot on the baseline, or a comma reaching 3 px under it.
TEST(CommaTails, AFullStopWithATailIsAComma)
{
    const struct {
        const char* name;
        const char* read;
        const char* ink;  // per character: 'c' a comma, 'p' a full stop, anything else a glyph
        const char* expected;
    } cases[] = {
        {"a comma read as a full stop", "ab.", "xxc", "ab,"},
        {"no tail proves no full stop", "ab,", "xxp", "ab,"},
        {"a full stop kept", "ab.", "xxp", "ab."},
        {"a comma kept", "ab,", "xxc", "ab,"},
        {"a thousands comma between digits", "4.294,950", "xcxxxcxxx", "4,294,950"},
        {"a decimal point between digits", "4.29", "xpxx", "4.29"},
        {"an ellipsis is left alone", "ab..", "xxcc", "ab.."},
        {"a mark between letters is left alone", "a.b", "xcx", "a.b"},
        {"glyphs not one per character", "4.29", "xc", "4.29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = plain(140, 50);
        const std::string ink = c.ink;
        int x = 12;
        for (char k : ink) {
            if (k == 'c')
                fill(image, x, 27, 3, 6);
            else if (k == 'p')
                fill(image, x, 27, 3, 3);
            else
                fill(image, x, 16, 6, 14);
            x += k == 'c' || k == 'p' ? 6 : 9;
        }
        std::vector<OCRLine> lines{line({word(c.read, 12, 15, x - 12, 19)})};
        std::vector<BBox> changed;
        const int n = CommaTails::read(lines, image, 14, changed, CommaTails::Tuning{});
        EXPECT_EQ(lines[0].words[0].text, c.expected);
        EXPECT_EQ(n, std::string(c.read) != c.expected ? 1 : 0);
        EXPECT_EQ(changed.size(), static_cast<size_t>(n));
        if (n > 0) {
            EXPECT_TRUE(lines[0].words[0].rewritten);
            EXPECT_LE(lines[0].words[0].confidence, CommaTails::Tuning{}.confidence);
        }
    }
}
