/*
 * Checks telling a drawn tilde from a flat bar by a glyph's pixels, and rewriting a hyphen as a
 * tilde only where the ink under its symbol box has the wave. drawnAt judges one box on a grey
 * page whose background is 255. restore applies that test to the first symbol of a word and leaves
 * other characters as read.
 */
#include "VozudOzev/Platform/TildeSign.hpp"

#include "Support/DrawnGlyph.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;

namespace {

// As the recogniser's boxes showed them on a captured page of sans text, enlarged twice.
const std::vector<std::string> sansTilde{"...##...........", ".######.........", "################",
                                         "################", ".#....#########.", "........######.."};
// A second, shorter wave: five rows, where the sans tilde has six.
const std::vector<std::string> smallTilde{".######.........", "##########...##.", "################",
                                          "##...##########.", ".......########."};
const std::vector<std::string> hyphen{".#######", "########", "..#####."};

}  // namespace

TEST(TildeSign, TellsAWaveFromAFlatBar)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        bool tilde;
    } cases[] = {
        {"sans tilde", sansTilde, true},
        {"small tilde", smallTilde, true},
        {"hyphen", hyphen, false},
        {"thick bold hyphen", {"##########", "##########", "##########", "##########"}, false},
        {"long em dash", {"##########################", "##########################"}, false},
        {"equals sign: two bars", {"##########", "##########", "..........", "..........", "##########",
                                   "##########"}, false},
        {"slanted bar (a stroke of a letter)", {"######......", "..######....", "....######..", "......######"},
         true},
        {"round dot", {".###.", "#####", "#####", ".###."}, false},
    };
    // Flat bars, two stacked bars and a round dot are no wave. A stroke whose rows shift
    // rightwards down the box counts as one, as both tildes do.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TestSupport::DrawnGlyph d = TestSupport::drawGlyph(c.rows);
        EXPECT_EQ(TildeSign::drawnAt(d.grey, d.width, d.height, 255, d.box, {}), c.tilde);
    }
}

TEST(TildeSign, OnlyAHyphenDrawnAsATildeIsRewritten)
{
    const TestSupport::DrawnGlyph wave = TestSupport::drawGlyph(sansTilde);
    const TestSupport::DrawnGlyph bar = TestSupport::drawGlyph(hyphen);
    const struct {
        const char* what;
        std::string text;
        const TestSupport::DrawnGlyph& glyph;
        std::string want;
    } cases[] = {
        {"tilde read as a hyphen", "-n", wave, "~n"},
        {"hyphen", "-n", bar, "-n"},
        {"other character there", "an", wave, "an"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageWord word{c.text, BBox{3, 3, 40, 10}, 0.9, "eng", false};
        // The first character over the drawn glyph, the second clear to its right.
        const std::vector<DongSign::Symbol> symbols{{c.text.substr(0, 1), c.glyph.box},
                                                    {"n", BBox{c.glyph.box.maxX() + 4, 3, 6, 8}}};
        // Only a "-" symbol over the wave changes. The hyphen's flat bar, and an "a" drawn over
        // the wave, are left as read.
        TildeSign::restore(word, symbols, c.glyph.grey, c.glyph.width, c.glyph.height, 255);
        EXPECT_EQ(word.text, c.want);
    }
}
