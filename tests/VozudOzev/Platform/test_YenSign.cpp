/*
 * Checks how YenSign recognises a drawn yen glyph and how it puts the sign back onto an amount
 * whose first character was misread. Each glyph is a list of rows in which '#' is ink.
 * TestSupport::drawGlyph turns those rows into a grey image plus the glyph's box, which
 * YenSign::drawnAt and YenSign::restore then read. The first test asks drawnAt for a yes or no on
 * each glyph. The second test builds a word with its per-symbol boxes and checks the text that
 * restore leaves.
 */
#include "VozudOzev/Platform/YenSign.hpp"

#include "Support/DrawnGlyph.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;

namespace {

// As the recogniser's boxes showed them on captured pages.
const std::vector<std::string> sansYen{
    "##...........##", "###.........###", ".##........###.", ".###.......##..", "..###.....###..",
    "...##....####..", "...##....##....", "...####..##....", "....#######....", "....#######....",
    ".#############.", ".#############.", ".....####......", ".....####......", ".#############.",
    ".#############.", ".....####......", "......###......", "......###......", ".......#......."};
// The last row is wider than the stem above it, which is the foot named in its case, and this
// glyph must still count as a yen.
const std::vector<std::string> serifYen{
    "#######.....#####", ".#####.......###.", "..####.......##..", "...###......##...", "....###.....#....",
    "....###....##....", ".....###...#.....", "....####..###....", "..#############..", "......#####......",
    ".......###.......", ".......###.......", "..#############..", "......####.......", ".......###.......",
    ".......###.......", ".......###.......", ".......###.......", ".....#######....."};
// The digits two and four are drawn as glyphs that drawnAt must turn down.
const std::vector<std::string> two{
    "...######....", "..#########..", ".####...####.", "####.....###.", "##........###", "..........###",
    "..........##.", "..........##.", ".........###.", "........###..", ".......###...", "......###....",
    "....####.....", "...####......", "..###........", ".###.........", "####.........", "####.........",
    "#############", "#############"};
const std::vector<std::string> four{
    ".........###.", "........####.", ".......#####.", "......##.###.", ".....##..###.", "....##...###.",
    "...##....###.", "..##.....###.", ".##......###.", "##.......###.", "#############", "#############",
    ".........###.", ".........###.", ".........###.", ".........###.", ".........###.", ".........###.",
    ".........###.", ".........###."};

// Turns a yen into a plain Y: every row holding a run of nine '#' becomes a centred stem four
// wide, keeping the row's width. In sansYen only the four bar rows qualify, because the joined
// arms reach just seven. For a 15-wide row that is 15/2-2 = 5 dots, four '#', then 15-7-2 = 6
// dots.
std::vector<std::string> withoutBars(std::vector<std::string> rows)
{
    for (std::string& r : rows)
        if (r.find("#########") != std::string::npos)
            r = std::string(r.size() / 2 - 2, '.') + "####" + std::string(r.size() - r.size() / 2 - 2, '.');
    return rows;
}

}  // namespace

TEST(YenSign, TheGlyphIsAYWithBars)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        bool yen;
    } cases[] = {
        {"sans yen", sansYen, true},     {"serif yen with a foot", serifYen, true}, {"two", two, false},
        {"four", four, false},           {"a Y has no bar", withoutBars(sansYen), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TestSupport::DrawnGlyph d = TestSupport::drawGlyph(c.rows, 1);
        EXPECT_EQ(YenSign::drawnAt(d.grey, d.width, d.height, 255, d.box), c.yen);
    }
}

TEST(YenSign, AmountsGetTheirSignBack)
{
    const TestSupport::DrawnGlyph yen = TestSupport::drawGlyph(sansYen, 1);
    const TestSupport::DrawnGlyph notYen = TestSupport::drawGlyph(two, 1);
    // Builds the symbols that restore receives. The first symbol sits on the drawn glyph's box,
    // and each further "1" is 8 wide at box.maxX() + 10*i, with the glyph's y and height. With
    // maxX at 20, the digits start at x 20, 30 and 40.
    auto symbols = [](const std::string& first, const BBox& box, size_t digits) {
        std::vector<DongSign::Symbol> out{{first, box}};
        for (size_t i = 0; i < digits; ++i)
            out.push_back({"1", BBox{box.maxX() + 10.0 * i, box.y, 8, box.h}});
        return out;
    };
    const struct {
        const char* what;
        std::string text;
        const TestSupport::DrawnGlyph* page;
        std::string want;
    } cases[] = {
        {"yen read as a two", "2111", &yen, "\u00a5111"},
        {"yen read as a Y", "Y111", &yen, "\u00a5111"},
        {"a drawn two stays", "2111", &notYen, "2111"},
        {"a word of letters stays", "Yen", &yen, "Yen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The word box and the 0.9 stay fixed, so only the glyph under the first symbol and the
        // word text differ between cases.
        PageWord word{c.text, BBox{0, 0, 60, 20}, 0.9};
        const std::string first = c.text.substr(0, 1);
        // For "Yen" the symbols after the first are still "1"s, so that case differs from the yen
        // cases only in the word's own letters.
        YenSign::restore(word, symbols(first, c.page->box, c.text.size() - 1), c.page->grey, c.page->width,
                         c.page->height, 255);
        EXPECT_EQ(word.text, c.want);
    }
}
