/*
 * Draws digits as hollow rectangles on a grey page, paints dots or commas between them, and checks
 * where DecimalMarks::restore adds a mark to a number read without one. A point or comma goes in
 * only where a mark-shaped blot sits on the baseline in the gap between two digits. Ink at
 * mid-height, slivers, specks tied to a digit, marks inside a digit's box, a stroke above, or a
 * point mixed with a comma must leave the reading as it is. So must a reading that already holds a
 * mark.
 */
#include "VozudOzev/Platform/DecimalMarks.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

// A grey page, 255 behind dark ink, with digits drawn as 10 x 20 frames 16 px apart from x 10
// on a baseline at y 30, and marks painted where a case puts them.
struct Page {
    int width = 90;
    int height = 44;
    std::vector<std::uint8_t> grey = std::vector<std::uint8_t>(static_cast<size_t>(90) * 44, 255);
    std::vector<DongSign::Symbol> symbols;

    void paint(int x, int y, int w, int h, std::uint8_t value = 0)
    {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                grey[static_cast<size_t>(yy) * width + xx] = value;
    }

    explicit Page(const std::string& digits)
    {
        // Digit i spans x 10 + 16i to 10 + 16i + 9 and y 10 to 29. The first gap is therefore
        // columns 20 to 25 and the second 36 to 41, which is where the cases paint at x 22 and 38.
        // A dot at y 27 ends on the foot's last row, 29.
        for (size_t i = 0; i < digits.size(); ++i) {
            const int x = 10 + 16 * static_cast<int>(i);
            paint(x, 10, 10, 2);
            paint(x, 28, 10, 2);
            paint(x, 10, 2, 20);
            paint(x + 8, 10, 2, 20);
            symbols.push_back({std::string(1, digits[i]), {double(x), 10, 10, 20}});
        }
    }
};

}  // namespace

TEST(DecimalMarks, APointOrCommaLeftOutOfANumberIsPutBackWhereItsInkStands)
{
    const struct {
        const char* name;
        const char* read;
        void (*marks)(Page&);
        const char* want;
    } cases[] = {
        {"a dot on the baseline", "712", [](Page& p) { p.paint(22, 27, 3, 3); }, "7.12"},
        {"a comma reaching under it", "572", [](Page& p) { p.paint(22, 27, 3, 3), p.paint(22, 30, 2, 3); }, "5,72"},
        {"two commas", "1234", [](Page& p) { p.paint(22, 27, 3, 3), p.paint(22, 30, 2, 3), p.paint(38, 27, 3, 3),
                                              p.paint(38, 30, 2, 3); },
         "1,2,34"},
        {"no ink between the digits", "712", [](Page&) {}, "712"},
        {"a dot at mid-height", "712", [](Page& p) { p.paint(22, 18, 3, 3); }, "712"},
        {"a speck held to a digit by its blended edge", "712",
         [](Page& p) { p.paint(22, 27, 3, 3), p.paint(20, 28, 2, 1, 150); }, "712"},
        {"a point and a comma", "1234", [](Page& p) { p.paint(22, 27, 3, 3), p.paint(38, 27, 3, 3),
                                                      p.paint(38, 30, 2, 3); },
         "1234"},
        {"digits run together, as small print's are", "712",
         [](Page& p) { p.paint(20, 10, 6, 2), p.paint(38, 27, 3, 3); }, "71.2"},
        {"a piece of a digit's broken foot inside its box", "712",
         [](Page& p) { p.paint(28, 28, 6, 2, 255), p.paint(29, 27, 3, 3); }, "712"},
        {"a sliver, not a blot", "712", [](Page& p) { p.paint(22, 29, 4, 1); }, "712"},
        {"a glyph's terminal parted from the stroke above it", "712",
         [](Page& p) { p.paint(22, 27, 3, 3), p.paint(22, 14, 3, 12); }, "712"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(c.read);
        c.marks(page);
        // The word's box runs from the first digit's left edge to the last digit's right edge: for
        // three digits, 16 * 2 + 10 = 42 wide.
        PageWord word{c.read, {10, 10, 16.0 * static_cast<double>(std::string(c.read).size() - 1) + 10, 20}, 0.9, "eng"};
        DecimalMarks::restore(word, page.symbols, page.grey, page.width, page.height, 255);
        EXPECT_EQ(word.text, c.want);
    }
    // A reading with a mark of its own, or a letter, is left as read.
    Page page("712");
    page.paint(22, 27, 3, 3);
    // Labelling the middle symbol as a point gives a reading that already holds a mark, so nothing
    // may be added.
    page.symbols[1].text = ".";
    PageWord word{"7.2", {10, 10, 42, 20}, 0.9, "eng"};
    DecimalMarks::restore(word, page.symbols, page.grey, page.width, page.height, 255);
    EXPECT_EQ(word.text, "7.2");
}
