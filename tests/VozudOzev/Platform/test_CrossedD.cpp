#include "VozudOzev/Platform/CrossedD.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

// A white page with dark glyphs 20 px tall from y 10: a D's stem at its left (x 14, 3 px
// wide) and its bowl's right side, and what a case adds.
struct Page {
    int width = 60;
    int height = 40;
    std::vector<std::uint8_t> grey = std::vector<std::uint8_t>(static_cast<size_t>(60) * 40, 255);

    void paint(int x, int y, int w, int h, std::uint8_t value = 0)
    {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                grey[static_cast<size_t>(yy) * width + xx] = value;
    }

    void d(int x)
    {
        paint(x + 4, 10, 3, 20);    // stem
        paint(x + 4, 10, 10, 2);    // top
        paint(x + 4, 28, 10, 2);    // foot
        paint(x + 13, 12, 3, 16);   // bowl's side
    }
};

}  // namespace

TEST(CrossedD, ABarAcrossTheStemHalfWayUpIsWhatMakesADStroked)
{
    const BBox box{10, 10, 16, 20};
    const struct {
        const char* name;
        void (*draw)(Page&);
        bool stroked;
    } cases[] = {
        {"D", [](Page& p) { p.d(10); }, false},
        {"Đ", [](Page& p) { p.d(10), p.paint(10, 19, 8, 2); }, true},
        {"Đ blurred over a third of its height", [](Page& p) { p.d(10), p.paint(12, 16, 4, 6, 90); }, true},
        {"D with serifs out at the top and foot", [](Page& p) { p.d(10), p.paint(10, 10, 4, 2), p.paint(10, 28, 4, 2); },
         false},
        {"D with a stroke out all down its stem", [](Page& p) { p.d(10), p.paint(10, 12, 2, 16); }, false},
        {"a blank box", [](Page&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        c.draw(page);
        EXPECT_EQ(CrossedD::drawnAt(page.grey, page.width, page.height, 255, box), c.stroked);
    }
    // In a word, only the D whose glyph shows the bar changes.
    Page page;
    page.d(10);
    page.paint(10, 19, 8, 2);
    page.d(34);
    PageWord word{"DD", {10, 10, 40, 20}, 0.9, "vie"};
    CrossedD::restore(word, {{"D", box}, {"D", {34, 10, 16, 20}}}, page.grey, page.width, page.height, 255);
    EXPECT_EQ(word.text, "\u0110D");
}
