#include "VozudOzev/TextGrid/Chrome/SheetColumnBar.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
namespace Canvas = TestSupport::Canvas;
using namespace TestSupport::OCRBuilders;

namespace {

// A light bar over rows 0-15 of a 240 px wide image, section lines at x 80 and 160.
Image sheet()
{
    Image image(240, 60);
    Canvas::fill(image, 0, 0, 240, 16, 230);
    Canvas::fill(image, 80, 0, 1, 16, 150);
    Canvas::fill(image, 160, 0, 1, 16, 150);
    return image;
}

}  // namespace

TEST(SheetColumnBar, OnlyABarOfShortMarksGivesColumnEdges)
{
    const struct {
        const char* what;
        std::vector<OCRWord> top;
        size_t edges;
    } cases[] = {
        {"column letters", {word("A", 36, 3, 8, 10), word("B", 116, 3, 8, 10), word("C", 196, 3, 8, 10)}, 2},
        // "in" and "to" read in order as two letters, among the longer words of a header row.
        {"a header row's short words",
         {word("Included", 4, 3, 30, 10), word("in", 36, 3, 8, 10), word("Zone", 50, 3, 20, 10),
          word("to", 116, 3, 8, 10), word("Sign", 130, 3, 20, 10)},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<OCRLine> lines{line(c.top), line({word("Name", 10, 22, 40, 10), word("Amount", 90, 22, 56, 10)})};
        EXPECT_EQ(SheetColumnBar::edges(sheet(), lines, 10).size(), c.edges);
    }
}
