#include "VozudOzev/TextGrid/Words/LegibleText.hpp"

#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;

namespace {

// A line of n words, all read with the line's confidence as the recogniser gives them.
OCRLine wordsAt(int n, double confidence, double y)
{
    std::vector<OCRWord> words;
    for (int i = 0; i < n; ++i)
        words.push_back(word("w" + std::to_string(i), 10 + 30 * i, y, 20, 10));
    return line(std::move(words), confidence);
}

}  // namespace

// Each line counts once: a long line with one garbled word (its words all at its lowest
// confidence) does not outvote the sure lines of the table; a page of noise stays noise.
TEST(LegibleText, EachLineCountsOnce)
{
    const struct {
        const char* what;
        std::vector<OCRLine> lines;
        bool legible;
    } cases[] = {
        {"sure cells under a long garbled title",
         {wordsAt(14, 0.0, 0), wordsAt(1, 0.92, 20), wordsAt(1, 0.91, 40), wordsAt(2, 0.95, 60)},
         true},
        {"a wrapped cell with one bad word among short sure ones",
         {wordsAt(2, 0.96, 0), wordsAt(3, 0.81, 20), wordsAt(20, 0.14, 40), wordsAt(2, 0.91, 60)},
         true},
        {"noise in every line", {wordsAt(3, 0.1, 0), wordsAt(2, 0.3, 20), wordsAt(1, 0.2, 40)}, false},
        {"one word", {wordsAt(1, 0.99, 0)}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LegibleText().holds(c.lines), c.legible);
    }
    EXPECT_FALSE(LegibleText::confidence({}));
    EXPECT_DOUBLE_EQ(*LegibleText::confidence({wordsAt(9, 0.1, 0), wordsAt(1, 0.9, 20), wordsAt(1, 0.8, 40)}), 0.8);
}
