#include "VozudOzev/Platform/BarGlyphs.hpp"

#include "Support/DrawnGlyph.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;

namespace {

// The rows repeat a stroke: the glyphs are drawn as the prepared page showed them, enlarged
// two to three times (sans at 150 dpi, monospace and serif documentation text).
std::vector<std::string> glyph(std::vector<std::string> top, const std::string& stem, int stemRows,
                               std::vector<std::string> foot)
{
    std::vector<std::string> rows = std::move(top);
    rows.insert(rows.end(), static_cast<size_t>(stemRows), stem);
    rows.insert(rows.end(), foot.begin(), foot.end());
    return rows;
}

// A sans one: a flag leaves the stem's top and widens downwards; a foot.
const std::vector<std::string> sansOne =
    glyph({".....###...", "....####...", "..######...", ".#######...", ".###.###...", ".##..###..."}, ".....###...",
          16, {"###########", "###########"});
// A sans I or l: a bar, nothing beside it.
const std::vector<std::string> sansBar = glyph({}, "###", 24, {});
// A monospace l: a flat bar left of the stem's top, a foot on both sides.
const std::vector<std::string> monoL =
    glyph({"########....", "########....", "########...."}, "....####....", 17, {"############", "############"});
// A serif I: serifs alike on both sides, top and foot.
const std::vector<std::string> serifI =
    glyph({"#########", "#########"}, "...###...", 20, {"#########", "#########"});
// A monospace i: a dot clear over a stem with a flat bar and a foot.
const std::vector<std::string> monoI =
    glyph({"...###...", "...###...", "...###...", ".........", ".........", "######...", "######..."}, "...###...", 13,
          {"#########", "#########"});
// A serif I whose top serifs are too faint to count as ink: a plain top over a foot.
const std::vector<std::string> faintTopI = glyph({}, "...###...", 22, {"#########", "#########"});
// A serif I whose serifs stand out further right than left at the top.
const std::vector<std::string> leaningI =
    glyph({"..######..", "..######.."}, "...###....", 20, {".#######..", ".#######.."});
// An oblique l: its stem drifts right going up, its foot wide on both sides.
const std::vector<std::string> obliqueL = {
    "....######", "....######", "....###...", "....###...", "....###...", "...###....", "...###....", "...###....",
    "...###....", "..###.....", "..###.....", "..###.....", "..###.....", ".###......", ".###......", ".###......",
    ".###......", "###.......", "###.......", "##########", "##########"};

}  // namespace

TEST(BarGlyphs, TellsTheStrokesRoundAStem)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        BarGlyphs::Drawn drawn;
    } cases[] = {
        {"sans one", sansOne, BarGlyphs::Drawn::flagged},
        {"sans bar", sansBar, BarGlyphs::Drawn::plainBar},
        {"monospace l", monoL, BarGlyphs::Drawn::leftSerif},
        {"serif I", serifI, BarGlyphs::Drawn::bothSerifs},
        {"monospace i", monoI, BarGlyphs::Drawn::dotted},
        {"serif I, faint top serifs", faintTopI, BarGlyphs::Drawn::plainTop},
        {"serif I, serifs right of the top", leaningI, BarGlyphs::Drawn::rightTop},
        {"oblique l: no straight stem", obliqueL, BarGlyphs::Drawn::unknown},
        {"too small to tell", glyph({}, "##", 8, {}), BarGlyphs::Drawn::unknown},
        {"a t: a bar across the stem's middle", glyph({"..##..", "..##..", "######"}, "..##..", 14, {"..####"}),
         BarGlyphs::Drawn::unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TestSupport::DrawnGlyph d = TestSupport::drawGlyph(c.rows);
        EXPECT_EQ(BarGlyphs::drawnAt(d.grey, d.width, d.height, 255, d.box), c.drawn);
    }
}

TEST(BarGlyphs, RewritesOnlyWhatTheInkDecides)
{
    const BarGlyphs::PageOnes flaggedOnes{{26, BarGlyphs::Drawn::flagged}, {24, BarGlyphs::Drawn::flagged}};
    const BarGlyphs::PageOnes plainOnes{{24, BarGlyphs::Drawn::flagged}, {24, BarGlyphs::Drawn::plainBar}};
    const BarGlyphs::PageOnes otherSize{{40, BarGlyphs::Drawn::flagged}};
    const struct {
        const char* what;
        const std::vector<std::string>& rows;
        std::string text;  // the glyph first, then characters clear to its right
        std::string want;
        BarGlyphs::PageOnes ones;
    } cases[] = {
        {"plain bar read as a one beside digits", sansBar, "1:10", "I:10", flaggedOnes},
        {"plain bar read as a one among small letters", sansBar, "1ive", "live", flaggedOnes},
        {"plain bar on a page whose numbers show plain ones", sansBar, "1:10", "1:10", plainOnes},
        {"plain bar on a page whose numbers show no ones", sansBar, "1:10", "1:10"},
        {"plain bar in a number", sansBar, "16.0%", "16.0%", flaggedOnes},
        {"plain bar on a page whose flagged ones are of another size", sansBar, "1:10", "1:10", otherSize},
        {"flat serif read as a one among letters", monoL, "1dap", "ldap"},
        {"flat serif beside digits: a small one's flag looks the same", monoL, "1000", "1000"},
        {"serifs on both sides read as l", serifI, "lntent", "Intent"},
        {"dotted stem read as a one", monoI, "1s", "is"},
        {"dotted stem read as l: the box may sit on the next glyph", monoI, "ls", "ls"},
        {"flag read as l beside digits", sansOne, "l.0", "1.0"},
        {"flag read as l among letters: a serif l may slant too", sansOne, "shal", "shal"},
        {"a one drawn as one", sansOne, "1030", "1030"},
        {"monospace l read as a capital", monoL, "Libpam", "libpam"},
        {"sans l read as a capital", sansBar, "Live", "live"},
        {"an L's foot", glyph({}, "###.......", 20, {"##########", "##########"}), "Lock", "Lock"},
        {"plain top over a foot read as a one", faintTopI, "1:10", "I:10", flaggedOnes},
        {"plain top over a foot where ones show no flag", faintTopI, "1:10", "1:10", plainOnes},
        {"plain top over a foot in a number", faintTopI, "10", "10", flaggedOnes},
        {"serif right of the top read as a one", leaningI, "1:10", "I:10", flaggedOnes},
        {"serif right of the top among small letters: an r's arm", leaningI, "1ate", "1ate", flaggedOnes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TestSupport::DrawnGlyph d = TestSupport::drawGlyph(c.rows);
        std::vector<DongSign::Symbol> symbols{{c.text.substr(0, 1), d.box}};
        for (size_t k = 1; k < c.text.size(); ++k)
            symbols.push_back({c.text.substr(k, 1), BBox{d.box.maxX() + 4 + 12.0 * (k - 1), d.box.y, 10, d.box.h}});
        PageWord word{c.text, BBox{d.box.x, d.box.y, 40, d.box.h}, 0.9, "eng", false};
        BarGlyphs::restore(word, symbols, d.grey, d.width, d.height, 255, c.ones);
        EXPECT_EQ(word.text, c.want);
    }
}

TEST(BarGlyphs, LeavesAWordWhoseCharactersDoNotSpellIt)
{
    const TestSupport::DrawnGlyph d = TestSupport::drawGlyph(sansBar);
    PageWord word{"1:10", BBox{d.box.x, d.box.y, 40, d.box.h}, 0.9, "eng", false};
    const std::vector<DongSign::Symbol> symbols{{"1", d.box}, {"0", BBox{d.box.maxX() + 4, d.box.y, 10, d.box.h}}};
    BarGlyphs::restore(word, symbols, d.grey, d.width, d.height, 255, {{24, BarGlyphs::Drawn::flagged}});
    EXPECT_EQ(word.text, "1:10");
}

TEST(BarGlyphs, CountsTheOnesOfThePagesNumbers)
{
    // Both glyphs on one page, side by side: a flagged one and a plain bar.
    const TestSupport::DrawnGlyph one = TestSupport::drawGlyph(sansOne);
    const TestSupport::DrawnGlyph bar = TestSupport::drawGlyph(sansBar);
    const auto digitAfter = [](const BBox& b) { return DongSign::Symbol{"0", BBox{b.maxX() + 4, b.y, 10, b.h}}; };
    const std::vector<std::vector<DongSign::Symbol>> numbers{{{"1", one.box}, digitAfter(one.box)}};
    const std::vector<std::vector<DongSign::Symbol>> words{{{"1", one.box}, {"a", BBox{one.box.maxX() + 4, 3, 10, 10}}}};
    EXPECT_EQ(BarGlyphs::onesOf(numbers, one.grey, one.width, one.height, 255),
              (BarGlyphs::PageOnes{{one.box.h, BarGlyphs::Drawn::flagged}}));
    const std::vector<std::vector<DongSign::Symbol>> plainNumbers{{{"1", bar.box}, digitAfter(bar.box)}};
    EXPECT_EQ(BarGlyphs::onesOf(plainNumbers, bar.grey, bar.width, bar.height, 255),
              (BarGlyphs::PageOnes{{bar.box.h, BarGlyphs::Drawn::plainBar}}));
    // A one among letters tells nothing of how the page draws its numbers.
    EXPECT_TRUE(BarGlyphs::onesOf(words, one.grey, one.width, one.height, 255).empty());
    // Beside another digit it is a one, whatever else the word holds ("V:13,").
    const std::vector<std::vector<DongSign::Symbol>> value{
        {{"V", BBox{0, one.box.y, 2, one.box.h}}, {"1", one.box}, digitAfter(one.box)}};
    EXPECT_EQ(BarGlyphs::onesOf(value, one.grey, one.width, one.height, 255),
              (BarGlyphs::PageOnes{{one.box.h, BarGlyphs::Drawn::flagged}}));
}
