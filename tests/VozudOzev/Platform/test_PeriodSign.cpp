/*
 * Tests for PeriodSign. drawnAt decides from the drawn pixels whether a mark is a full stop
 * standing on the baseline of letters to its right. restore rewrites a hyphen or low double quote
 * drawn as such a stop into ".". Glyphs come from TestSupport::drawGlyph, and the letter boxes are
 * placed relative to the drawn mark's foot.
 */
#include "VozudOzev/Platform/PeriodSign.hpp"

#include "Support/DrawnGlyph.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;

namespace {

const std::vector<std::string> dot{".##.", "####", "####", ".##."};
// The hyphen is 8 px wide and 3 tall, so it stays a bar even when its foot is on the baseline.
const std::vector<std::string> hyphen{"########", "########", "########"};

// Two small letters 12 px tall standing on `baseline`, to the right of the mark.
std::vector<BBox> lettersOn(double baseline)
{
    // Both letters are 8 px wide and 12 tall, at x 20 and 30, with bottoms on `baseline`.
    return {BBox{20, baseline - 12, 8, 12}, BBox{30, baseline - 12, 8, 12}};
}

}  // namespace

TEST(PeriodSign, TellsAStopOnTheBaselineFromOtherMarks)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        double raise;  // how far the mark's foot stands over the letters' baseline
        bool stop;
    } cases[] = {
        {"dot on the baseline", dot, 0, true},
        {"hyphen half way up the letters", hyphen, 5, false},
        {"hyphen drawn on the baseline: a bar, not a dot", hyphen, 0, false},
        {"dot half way up: a middle dot", dot, 5, false},
        {"two low marks side by side", {"##..##", "##..##", "##..##"}, 0, false},
        {"a mark as tall as the letters", {"####", "####", "####", "####", "####", "####", "####", "####"}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TestSupport::DrawnGlyph d = TestSupport::drawGlyph(c.rows);
        // The letters' baseline is placed `raise` px under the mark's foot, so a raise of 5 lifts
        // the mark halfway up the 12 px letters.
        EXPECT_EQ(PeriodSign::drawnAt(d.grey, d.width, d.height, 255, d.box, lettersOn(d.box.maxY() + c.raise), {}),
                  c.stop);
    }
}

TEST(PeriodSign, OnlyAHyphenOrLowQuoteDrawnAsAStopIsRewritten)
{
    const TestSupport::DrawnGlyph stop = TestSupport::drawGlyph(dot);
    const TestSupport::DrawnGlyph bar = TestSupport::drawGlyph(hyphen);
    const struct {
        const char* what;
        std::string mark;
        const TestSupport::DrawnGlyph& glyph;
        std::string want;
    } cases[] = {
        {"stop read as a hyphen", "-", stop, ".ab"},
        {"stop read as a low double quote", "\u201E", stop, ".ab"},
        {"hyphen", "-", bar, "-ab"},
        {"stop read as a letter is not this check's", "i", stop, "iab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageWord word{c.mark + "ab", BBox{3, 0, 40, 16}, 0.9, "eng", false};
        const double baseline = c.glyph.box.maxY();
        std::vector<DongSign::Symbol> symbols{{c.mark, c.glyph.box}};
        for (const BBox& b : lettersOn(baseline))
            symbols.push_back({symbols.size() == 1 ? "a" : "b", b});
        // A stop read as "i" is left as read, so only a hyphen or a low double quote is rewritten.
        PeriodSign::restore(word, symbols, c.glyph.grey, c.glyph.width, c.glyph.height, 255);
        EXPECT_EQ(word.text, c.want);
    }
}
