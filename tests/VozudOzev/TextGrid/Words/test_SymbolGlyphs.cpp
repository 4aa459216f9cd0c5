#include "VozudOzev/TextGrid/Words/SymbolGlyphs.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

constexpr int top = 20;   // the words' boxes stand from here ...
constexpr int h = 20;     // ... this tall, the text height
constexpr int scale = 2;  // pixels of a picture's character

using Picture = std::vector<std::string>;

const Picture atLeast{"#.......", ".##.....", "...##...", ".....##.", "...##...", ".##.....", "#.......", "........",
                      "########"};
const Picture atMost{".......#", ".....##.", "...##...", ".##.....", "...##...", ".....##.", ".......#", "........",
                     "########"};
const Picture chevron{"#.......", ".##.....", "...##...", ".....##.", "...##...", ".##.....", "#......."};
const Picture two{".####...", "#....#..", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#.......",
                  "######.."};
const Picture rightArrow{".......#..", "........#.", "##########", "........#.", ".......#.."};
const Picture leftArrow{"..#.......", ".#........", "##########", ".#........", "..#......."};
const Picture dash{"##########"};
const Picture heavyCheck{"........###", ".......###.", "......###..", ".....###...", "###.###....", ".#####.....",
                         "..###......", "...#......."};
const Picture lightCheck{".......#", "......#.", ".....#..", "#...#...", ".#.#....", "..#....."};
// Small print: the left arm two rows over the foot, of eight.
const Picture smallCheck{"......#", ".....#.", "....##.", "....#..", "...##..", "...#...", "##.#...", ".##...."};
const Picture openBracket{".#", "#.", "#.", "#.", "#.", "#.", "#.", ".#"};
const Picture closeBracket{"#.", ".#", ".#", ".#", ".#", ".#", ".#", "#."};
const Picture vee{"#.....#", "#.....#", ".#...#.", ".#...#.", "..#.#..", "..#.#..", "...#..."};
const Picture slash{".....##", "....##.", "....##.", "...##..", "..##...", "..##...", ".##....", "##....."};
const Picture jay{"....##", "....##", "....##", "....##", "#...##", "#...##", ".####."};

// Draws the picture with its foot at the text's baseline; returns its width in pixels.
int draw(Image& image, int x, const Picture& picture)
{
    const int y0 = top + h - 2 - scale * static_cast<int>(picture.size());
    for (size_t r = 0; r < picture.size(); ++r)
        for (size_t c = 0; c < picture[r].size(); ++c)
            if (picture[r][c] == '#')
                fill(image, x + scale * static_cast<int>(c), y0 + scale * static_cast<int>(r), scale, scale, 20);
    return scale * static_cast<int>(picture.front().size());
}

// A word at x = 10 whose first glyph is `first`, then `digits` digits, each a stem as tall
// as the text's body, 8 px apart.
OCRWord drawn(Image& image, const std::string& text, const Picture& first, int digits)
{
    int x = 10 + draw(image, 10, first) + 4;
    for (int k = 0; k < digits; ++k, x += 8)
        fill(image, x, top + 4, 3, h - 6, 20);
    return word(text, 10, top, x - 10, h);
}

}  // namespace

// A symbol the reading took for another character is read back where its ink shows it; a
// glyph drawn as what was read stays.
TEST(SymbolGlyphs, ASymbolReadAsAnotherCharacterIsReadAsItsInkShows)
{
    const struct {
        const char* what;
        std::string text;
        const Picture& first;
        int digits;
        std::string want;
    } cases[] = {
        {"a chevron over a bar read as a greater-than", ">", atLeast, 0, "\u2265"},
        {"read as a two", "2", atLeast, 0, "\u2265"},
        {"before the number it bounds", ">2.5", atLeast, 3, "\u22652.5"},
        {"a chevron pointing left over a bar", "<", atMost, 0, "\u2264"},
        {"a chevron with no bar stays", ">", chevron, 0, ">"},
        {"a two's foot is joined to its stroke", "2", two, 0, "2"},
        {"the sign read for a letter is left to the reading", "f", atLeast, 0, "f"},
        {"a bar with its head on the right", "\u2014", rightArrow, 0, "\u2192"},
        {"a bar with its head on the left", "-", leftArrow, 0, "\u2190"},
        {"a dash stays", "\u2014", dash, 0, "\u2014"},
        {"a heavy check read as a letter", "v", heavyCheck, 0, "\u2714"},
        {"a light check", "v", lightCheck, 0, "\u2713"},
        {"a small check with a short left arm", "\u2044", smallCheck, 0, "\u2713"},
        {"a v stands even", "v", vee, 0, "v"},
        {"a J stands upright", "J", jay, 0, "J"},
        {"a slash has no left arm", "/", slash, 0, "/"},
        {"a digit is never a check", "1", heavyCheck, 0, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(200, 80);
        std::vector<OCRLine> lines{line({drawn(image, c.text, c.first, c.digits)})};
        std::vector<BBox> changed;
        const int n = SymbolGlyphs::read(lines, image, h, changed, {});
        EXPECT_EQ(lines[0].words[0].text, c.want);
        EXPECT_EQ(lines[0].text, c.want);
        const bool rewritten = c.want != c.text;
        EXPECT_EQ(n, rewritten ? 1 : 0);
        EXPECT_EQ(changed.size(), rewritten ? 1u : 0u);
        EXPECT_EQ(lines[0].words[0].rewritten, rewritten);
    }
}

// A check in brackets keeps its brackets; a dash in brackets is no arrow.
TEST(SymbolGlyphs, ACheckInBracketsIsReadBetweenThem)
{
    const struct {
        const char* what;
        std::string text;
        const Picture& inside;
        std::string want;
    } cases[] = {
        {"a check", "(\u2044)", smallCheck, "(\u2713)"},
        {"square brackets", "[v]", lightCheck, "[\u2713]"},
        {"a v stays", "(v)", vee, "(v)"},
        {"an arrow in brackets stays", "(-)", rightArrow, "(-)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(200, 80);
        int x = 10;
        x += draw(image, x, openBracket) + 4;
        x += draw(image, x, c.inside) + 4;
        x += draw(image, x, closeBracket);
        std::vector<OCRLine> lines{line({word(c.text, 10, top, x - 10, h)})};
        std::vector<BBox> changed;
        SymbolGlyphs::read(lines, image, h, changed, {});
        EXPECT_EQ(lines[0].words[0].text, c.want);
    }
}

// Small print blurs the sign's bar into the chevron's foot at the pass's ink share; the ink's
// core still shows them apart.
TEST(SymbolGlyphs, ABlurredBarIsSeenByItsCore)
{
    Image image = plain(200, 80);
    const int width = draw(image, 10, atLeast);
    // A pale row joining the chevron's foot to its bar.
    fill(image, 10, top + 14, width, 2, 150);
    std::vector<OCRLine> lines{line({word("2", 10, top, width, h)})};
    std::vector<BBox> changed;
    EXPECT_EQ(SymbolGlyphs::read(lines, image, h, changed, {}), 1);
    EXPECT_EQ(lines[0].words[0].text, "\u2265");
}

