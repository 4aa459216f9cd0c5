#include "VozudOzev/TextGrid/Words/InklessWords.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

// "passwd:  _ the proxy password": a phrase at x 10 and another at x 80, a reading at x 50
// in the blank between, over blank page or over ink.
TEST(InklessWords, AMarkReadOverBlankPageIsNoText)
{
    const struct {
        const char* what;
        std::string reading;
        bool inked;
        size_t removed;
    } cases[] = {
        {"an underscore over blank page", "_", false, 1},
        {"two of them", "__", false, 1},
        {"an underscore drawn", "_", true, 0},
        {"a letter over blank page is the reading's to answer for", "a", false, 0},
    };
    // Over a page whose words show no ink where the reading put them, a blank box says nothing.
    {
        Image blank = plain(160, 30);
        std::vector<OCRLine> lines{line({word("passwd:", 10, 10, 30, 10, 0.9), word("_", 50, 8, 10, 14, 0.4),
                                         word("password", 80, 10, 60, 10, 0.9)},
                                        0.9)};
        EXPECT_TRUE(InklessWords::remove(lines, blank, InklessWords::Params{}).empty());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Its words' strokes inside their boxes, the page around them.
        Image image = plain(160, 30);
        fill(image, 12, 12, 26, 6, 30);
        fill(image, 82, 12, 56, 6, 30);
        if (c.inked)
            fill(image, 50, 19, 10, 2, 30);
        std::vector<OCRLine> lines{
            line({word("passwd:", 10, 10, 30, 10, 0.9), word(c.reading, 50, 8, 10, 14, 0.4),
                  word("password", 80, 10, 60, 10, 0.9)},
                 0.9)};
        const std::vector<BBox> removed = InklessWords::remove(lines, image, InklessWords::Params{});
        EXPECT_EQ(removed.size(), c.removed);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].words.size(), 3 - c.removed);
    }
}
