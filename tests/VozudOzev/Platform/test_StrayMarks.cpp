/*
 * Checks that a mark on a letter is kept only when the letter's drawn box shows it. A line's
 * capital top, small-letter top and baseline are measured from its plain symbols, and each marked
 * letter's box is compared with them. A second check decides that strays exist only on pages where
 * marked words are rare.
 */
#include "VozudOzev/Platform/StrayMarks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;

namespace {

// One character per 10 px from x: capitals and ascenders from y 10, small letters from 14,
// all on the baseline at 24; a descender to 28.
std::vector<DongSign::Symbol> symbolsOf(const std::vector<std::string>& letters, double x = 0)
{
    std::vector<DongSign::Symbol> out;
    for (const std::string& g : letters) {
        // Only single-byte entries count as capitals or ascenders, so a marked letter such as "Á"
        // gets the small-letter top 14 unless a case sets its box.
        const bool high = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZbdfhklt").find(g) != std::string::npos && g.size() == 1;
        const bool low = g == "g" || g == "p" || g == "y";
        const double top = high ? 10 : 14;
        out.push_back({g, BBox{x, top, 8, (low ? 28 : 24) - top}});
        x += 10;
    }
    return out;
}

}  // namespace

TEST(StrayMarks, MarksTheInkDoesNotShowAreDropped)
{
    // From "Area" and "cell" the line gets capitalTop 10 from A and l, smallTop 14 from r, e, a
    // and c, and baseline 24.
    const StrayMarks::Line line = StrayMarks::lineOf({symbolsOf({"A", "r", "e", "a"}), symbolsOf({"c", "e", "l", "l"})});
    ASSERT_TRUE(line.known);
    EXPECT_DOUBLE_EQ(line.capitalTop, 10);
    EXPECT_DOUBLE_EQ(line.smallTop, 14);
    EXPECT_DOUBLE_EQ(line.baseline, 24);

    const struct {
        const char* what;
        std::vector<std::string> letters;
        size_t at;       // the marked letter ...
        BBox box;        // ... drawn here
        std::string want;
    } cases[] = {
        {"capital of the capitals' height", {"Á"}, 0, BBox{0, 10, 8, 14}, "A"},
        {"capital with its mark over it", {"Á"}, 0, BBox{0, 6, 8, 18}, "Á"},
        {"small letter of the small letters' height", {"c", "á", "t"}, 1, BBox{10, 14, 8, 10}, "cat"},
        {"small letter with its mark", {"c", "á", "t"}, 1, BBox{10, 9, 8, 15}, "cát"},
        {"dot below on the baseline", {"T", "h", "ị", "s"}, 2, BBox{20, 10, 8, 14}, "This"},
        {"dot below under the baseline", {"T", "h", "ị", "s"}, 2, BBox{20, 10, 8, 18}, "Thịs"},
        {"i with a hook above: its own dot stands there", {"s", "ỉ", "z", "e"}, 1, BBox{10, 10, 8, 14}, "sỉze"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (const std::string& g : c.letters)
            text += g;
        std::vector<DongSign::Symbol> symbols = symbolsOf(c.letters, 100);
        // The symbols start at x 100, so each case's box, given relative to the word, is shifted
        // by 100. In the first case Á is drawn from top 10 with height 14: nothing rises above
        // capitalTop 10 and the bottom sits on baseline 24, so the mark goes and "A" stays.
        symbols[c.at].box = BBox{100 + c.box.x, c.box.y, c.box.w, c.box.h};
        PageWord word{text, BBox{100, 6, 10.0 * c.letters.size(), 22}, 0.9, "vie", false};
        StrayMarks::drop(word, symbols, line, {});
        EXPECT_EQ(word.text, c.want);
    }
    // A line without plain letters to measure tells nothing.
    PageWord alone{"Á", BBox{0, 10, 8, 14}, 0.9, "vie", false};
    // Digits give no capitals, ascenders or small letters to measure from, so "Á" is kept even
    // though its box shows no mark.
    StrayMarks::drop(alone, symbolsOf({"Á"}), StrayMarks::lineOf({symbolsOf({"1", "2"})}), {});
    EXPECT_EQ(alone.text, "Á");
}

TEST(StrayMarks, OnlyAPageWithNextToNoMarksHasStrays)
{
    const std::vector<std::string> english{"A", "single", "cell", "of", "the", "sheet", "in", "a", "file", "named"};
    std::vector<std::string> oneStray = english;
    oneStray[0] = "Á";
    const std::vector<std::string> vietnamese{"Báo", "cáo", "quý", "một", "Hóa", "đơn", "tháng", "ba", "và", "năm"};
    // One marked word among ten English words is a stray. With no marked word, or with every word
    // marked, none is.
    EXPECT_TRUE(StrayMarks::fewMarked(oneStray, {}));
    EXPECT_FALSE(StrayMarks::fewMarked(english, {}));
    EXPECT_FALSE(StrayMarks::fewMarked(vietnamese, {}));
}
