/*
 * Draws small glyphs as rows of '#' ink and '.' paper, renders them with TestSupport::drawGlyph,
 * and checks how BracketSign reads a bar-shaped stroke. drawnAs must answer '[' or ']' only for a
 * stem whose caps and feet reach one way, and 0 for letters and shapes that share a bar, serifs,
 * hooks or curves with a bracket. restore is then checked on two-symbol words: it may rewrite only
 * a first character that was read as a bar-like sign over bracket ink, and the ink decides which
 * bracket.
 */
#include "VozudOzev/Platform/BracketSign.hpp"

#include "Support/DrawnGlyph.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;

namespace {

// Glyphs as an enlarged page shows them: stems two or three pixels thick.
std::vector<std::string> stem(const std::string& cap, const std::string& middle, const std::string& foot,
                              int tall = 16)
{
    // Two rows of cap, tall - 4 rows of middle and two rows of foot make the glyph tall rows high:
    // 16 by default, and 10 for the small superscript bracket.
    std::vector<std::string> rows{cap, cap};
    for (int i = 0; i < tall - 4; ++i)
        rows.push_back(middle);
    rows.push_back(foot);
    rows.push_back(foot);
    return rows;
}

// The caps and feet run right of a stem at the left for '[' and left of a stem at the right for
// ']'. serifL's top reaches only one column left of its stem, while its foot spans both sides.
const std::vector<std::string> openBracket = stem("######", "###...", "######");
const std::vector<std::string> closeBracket = stem("######", "...###", "######");
const std::vector<std::string> serifL = stem("####...", ".###...", "#######");

}  // namespace

TEST(BracketSign, TellsABracketFromLettersDrawnAsABar)
{
    std::vector<std::string> t = stem("..###..", "..###..", "..#####");
    t[4] = t[5] = "#######";  // the cross bar, below the top of the stem
    std::vector<std::string> e = stem("######", "###...", "######");
    e[8] = e[9] = "######";  // the middle arm of an E
    const struct {
        const char* what;
        std::vector<std::string> rows;
        char want;
    } cases[] = {
        {"opening bracket", openBracket, '['},
        {"closing bracket", closeBracket, ']'},
        {"small superscript bracket", stem("#####", "##...", "#####", 10), '['},
        {"serifed l: serif left at the top, foot both sides", serifL, 0},
        {"serifed I: serifs both sides", stem("#######", "..###..", "#######"), 0},
        {"sans l: a bare bar", stem("###", "###", "###"), 0},
        {"L: a foot only", stem("###...", "###...", "######"), 0},
        {"t: a cross bar below the top", t, 0},
        {"J: a hook's tip curling up over its foot",
         {"#######", "#######", "....###", "....###", "....###", "....###", "....###", "....###", "....###",
          "....###", "....###", "#...###", "##..###", ".######", "..#####"},
         0},
        {"j: a hook drawing the stem in at the foot",
         {"######", "######", "...###", "...###", "...###", "...###", "...###", "...###", "...###", "...###",
          "...###", "...###", "..###.", ".###..", "###..."},
         0},
        {"E: an arm half way down", e, 0},
        {"paren: ends curving on past the stem",
         {"....##", "...##.", "..##..", ".##...", ".##...", ".##...", ".##...", ".##...", ".##...", ".##...",
          ".##...", "..##..", "...##.", "....##"},
         0},
        // A cell's edge where the row rules meet it: the "serifs" run on out of sight.
        {"line with rules running on", stem(std::string(40, '#'), "##" + std::string(38, '.'), std::string(40, '#')),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TestSupport::DrawnGlyph d = TestSupport::drawGlyph(c.rows);
        // The box the recogniser gives the glyph: the stem, the serifs as it happens to cut them.
        BBox box = d.box;
        // Only the 40-column rule case is wider than 10 columns. Its box is narrowed to 2 pixels
        // so the serifs run far past what was boxed, and drawnAs must still answer 0.
        if (c.rows.front().size() > 10)
            box.w = 2;
        EXPECT_EQ(BracketSign::drawnAs(d.grey, d.width, d.height, 255, box, {}), c.want);
    }
}

TEST(BracketSign, OnlyABarLikeReadingOverABracketIsRewritten)
{
    const TestSupport::DrawnGlyph bracket = TestSupport::drawGlyph(closeBracket);
    const TestSupport::DrawnGlyph letter = TestSupport::drawGlyph(serifL);
    const struct {
        const char* what;
        std::string text;
        const TestSupport::DrawnGlyph& glyph;
        std::string want;
    } cases[] = {
        {"bracket read as l", "la", bracket, "]a"},
        {"bracket read as f", "fa", bracket, "]a"},
        {"bracket read facing the other way", "[a", bracket, "]a"},
        {"serifed l", "la", letter, "la"},
        {"a reading no bar looks like", "ma", bracket, "ma"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The readings l and f, and a bracket facing the other way, are treated as bar-like and
        // may be rewritten; m is not, so it stays even over bracket ink.
        PageWord word{c.text, BBox{3, 3, 40, 16}, 0.9, "eng", false};
        // The first character over the drawn glyph, the second clear to its right.
        const std::vector<DongSign::Symbol> symbols{{c.text.substr(0, 1), c.glyph.box},
                                                    {"a", BBox{c.glyph.box.maxX() + 14, 3, 6, 8}}};
        // restore takes the direction from the ink, so a '[' reading over a closing bracket
        // becomes ']'.
        BracketSign::restore(word, symbols, c.glyph.grey, c.glyph.width, c.glyph.height, 255);
        EXPECT_EQ(word.text, c.want);
    }
}
