#include "VozudOzev/TextGrid/Words/CaseHeights.hpp"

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

constexpr int h = 16;  // the text height

// A word read as `text` whose glyphs stand on the baseline at `foot` as `shapes` says, one
// block a glyph: 'C' as tall as a capital (16 px), 's' as a small letter (10 px), 'm' halfway
// (13 px), 'B' a bigger face's capital (24 px), 'W' a capital's height but two letters wide.
OCRWord drawn(Image& image, int& x, int foot, const std::string& text, const std::string& shapes)
{
    const int x0 = x;
    int top = foot;
    for (char s : shapes) {
        const int tall = s == 'C' || s == 'W' ? 16 : s == 's' ? 10 : s == 'm' ? 13 : 24;
        const int wide = s == 'W' ? 22 : 7;
        fill(image, x, foot - tall, wide, tall, 20);
        top = std::min(top, foot - tall);
        x += wide + 3;
    }
    const OCRWord w = word(text, x0, top, x - 3 - x0, foot - top);
    x += 14;
    return w;
}

struct Drawn {
    std::string text, shapes, want;
};

}  // namespace

// A letter whose cases differ in size only takes the case its height shows against the
// line's small letters and capitals, or the page's where the line's few agree with them;
// nothing changes where a height is not clear, the line's size is not the page's, a word
// beside it stands in another face or the glyph is two letters run together.
TEST(CaseHeights, ASizeOnlyLetterIsReadInTheCaseOfItsHeight)
{
    const std::vector<Drawn> text{{"Ream", "Csss", "Ream"}, {"MEN", "CCC", "MEN"}};
    const struct {
        const char* what;
        std::vector<std::vector<Drawn>> lines;
    } cases[] = {
        {"a small letter at the capitals' height", {{text[0], text[1], {"vox", "Css", "Vox"}}}},
        {"a capital at the small letters' height", {{text[0], text[1], {"Sax", "sss", "sax"}, {"X", "s", "x"}}}},
        {"each letter as read stands at its own height", {{text[0], text[1], {"Vox", "Css", "Vox"}}}},
        {"halfway between the two", {{text[0], text[1], {"vox", "mss", "vox"}}}},
        {"no capital on the line or the page", {{text[0], {"vox", "Css", "vox"}}}},
        {"the page's heights where the line shows one capital", {{text[0], text[1]}, {{"Ax", "CC", "AX"}}}},
        {"a line of nothing but such letters", {{text[0], text[1]}, {{"X", "C", "X"}, {"x", "C", "x"}}}},
        {"a line of a bigger face", {{text[0], text[1]}, {{"Ax", "BC", "Ax"}}}},
        {"a smaller face beside it", {{text[0], text[1], {"PS", "ss", "PS"}, {"Cx", "ss", "Cx"}}}},
        {"two letters run together", {{text[0], text[1], {"vox", "Wss", "vox"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(400, 50 * static_cast<int>(c.lines.size()) + 20);
        std::vector<OCRLine> lines;
        for (size_t l = 0; l < c.lines.size(); ++l) {
            std::vector<OCRWord> words;
            int x = 10;
            for (const Drawn& d : c.lines[l])
                words.push_back(drawn(image, x, 40 + 50 * static_cast<int>(l), d.text, d.shapes));
            lines.push_back(line(words));
        }
        std::vector<BBox> changed;
        const int n = CaseHeights::read(lines, image, h, changed, {});
        int rewritten = 0;
        for (size_t l = 0; l < c.lines.size(); ++l)
            for (size_t w = 0; w < c.lines[l].size(); ++w) {
                const Drawn& d = c.lines[l][w];
                EXPECT_EQ(lines[l].words[w].text, d.want) << l << "," << w;
                EXPECT_EQ(lines[l].words[w].rewritten, d.want != d.text) << l << "," << w;
                rewritten += d.want != d.text ? 1 : 0;
            }
        EXPECT_EQ(n, rewritten);
        EXPECT_EQ(changed.size(), static_cast<size_t>(rewritten));
    }
}
