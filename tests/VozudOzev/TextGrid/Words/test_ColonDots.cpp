#include "VozudOzev/TextGrid/Words/ColonDots.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

// A tall letter (6 x 14 px) and two small ones (6 x 10) on a baseline at y 30, 9 px apart,
// then a mark 3 px wide at x 43: a dot on the baseline, or a comma reaching 3 px under it.
// Over the mark, a speck `w` x `h` px with its top at `top`, `joined` to the letter before
// by a bar along its top row (an upper dot touching the letter), and maybe a stroke's end
// standing higher still; the reading may have given the mark to a next word whose box takes
// it in.
TEST(ColonDots, ASpeckAtTheSmallLettersTopOverTheMarkIsTheColonsUpperDot)
{
    const struct {
        const char* name;
        const char* read;
        bool comma;
        int w, h, top;
        bool joined;
        bool higher;
        bool boxed;  // another word's box takes in the mark
        const char* expected;
    } cases[] = {
        {"upper dot apart", "dab.", false, 3, 3, 20, false, false, false, "dab:"},
        {"upper dot touching the letter", "dab.", false, 3, 3, 20, true, false, false, "dab:"},
        {"over a comma", "dab,", true, 3, 3, 20, true, false, false, "dab;"},
        {"nothing over the mark", "dab.", false, 0, 0, 20, false, false, false, "dab."},
        {"at the tall letters' top: a hook, no dot", "dab.", false, 3, 3, 16, true, false, false, "dab."},
        {"a stroke going on above", "dab.", false, 3, 3, 20, true, true, false, "dab."},
        {"an arm's end over part of the mark", "dab.", false, 1, 3, 20, true, false, false, "dab."},
        {"a bar, not a dot", "dab.", false, 3, 1, 20, true, false, false, "dab."},
        {"an ellipsis is read alone", "dab..", false, 3, 3, 20, false, false, false, "dab.."},
        {"the mark read with the next word", "dab.", false, 3, 3, 20, false, false, true, "dab."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = plain(80, 50);
        fill(image, 12, 16, 6, 14);
        fill(image, 21, 20, 6, 10);
        fill(image, 30, 20, 6, 10);
        fill(image, 43, 27, 3, c.comma ? 6 : 3);
        if (c.w > 0)
            fill(image, 43, c.top, c.w, c.h);
        if (c.joined)
            fill(image, 36, c.top, 7, 1);
        if (c.higher)
            fill(image, 43, c.top - 3, 3, 2);
        std::vector<OCRLine> lines{line({word(c.read, 12, 15, 36, 17)})};
        if (c.boxed)
            lines[0].words.push_back(word(";", 42, 15, 6, 17));
        std::vector<BBox> changed;
        const int n = ColonDots::read(lines, image, 14, changed, ColonDots::Tuning{});
        EXPECT_EQ(lines[0].words[0].text, c.expected);
        EXPECT_EQ(n, std::string(c.read) != c.expected ? 1 : 0);
        EXPECT_EQ(changed.size(), static_cast<size_t>(n));
        if (n > 0) {
            EXPECT_TRUE(lines[0].words[0].rewritten);
            EXPECT_LE(lines[0].words[0].confidence, ColonDots::Tuning{}.confidence);
        }
    }
}
