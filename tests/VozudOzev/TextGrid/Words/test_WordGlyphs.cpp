#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

struct Stroke {
    int x, y, w, h;
};

}  // namespace

// Strokes over each other (a dot over its stem) make one glyph, strokes that only lean into
// each other's columns two; a rule running out of the looked-at box is none. The box is
// [10, 70) x [10, 40), text 20 px high.
TEST(WordGlyphs, StrokesOverEachOtherAreOneGlyphAndRulesNone)
{
    const struct {
        const char* what;
        std::vector<Stroke> strokes;
        size_t want;
    } cases[] = {
        {"a dot over its stem", {{20, 14, 3, 3}, {20, 19, 3, 12}}, 1},
        {"two leaning glyphs", {{20, 15, 8, 7}, {26, 24, 8, 7}}, 2},
        {"two glyphs apart", {{20, 15, 6, 15}, {30, 15, 6, 15}}, 2},
        {"a rule from the box's edge", {{20, 15, 6, 15}, {10, 36, 60, 1}}, 1},
        {"a column rule taller than text", {{20, 15, 6, 15}, {40, 11, 1, 28}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(100, 60);
        for (const Stroke& s : c.strokes)
            fill(image, s.x, s.y, s.w, s.h, 20);
        const InkMask mask = InkMask::of(image, BBox{10, 10, 60, 30}, 0.4);
        EXPECT_EQ(WordGlyphs::of(mask, 18, 0.5, 1.5).size(), c.want);
    }
}
