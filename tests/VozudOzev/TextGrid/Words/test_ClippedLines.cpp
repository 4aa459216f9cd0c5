#include "VozudOzev/TextGrid/Words/ClippedLines.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

// A white page with black boxes standing for glyphs.
struct Page {
    Image image{200, 100};

    void ink(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = image.pixel(x, y);
                p[0] = p[1] = p[2] = 0;
            }
    }
};

OCRLine lineAt(double x, double y, double w, double h)
{
    OCRLine line;
    line.text = "text";
    line.bbox = BBox{x, y, w, h};
    line.words.push_back(OCRWord{"text", BBox{x, y, w, h}, 0.9});
    return line;
}

// Body lines 12 px tall between y 30 and 70.
std::vector<OCRLine> body(Page& page)
{
    std::vector<OCRLine> lines;
    for (int y : {30, 50, 70}) {
        page.ink(20, y, 28, y + 12);
        page.ink(32, y + 2, 40, y + 12);
        lines.push_back(lineAt(20, y, 20, 12));
    }
    return lines;
}

}  // namespace

// The top edge cuts a caption's lower half off (bold letters too, filling most of the edge
// row in pieces), the bottom edge a note's upper part: all out. An accent touching the edge over its letter, and a rule along the edge under which
// text stands, cut nothing.
TEST(ClippedLines, SliversAtTheEdgesOutWholeLinesStay)
{
    Page cut;
    std::vector<OCRLine> lines = body(cut);
    cut.ink(60, 0, 64, 5);
    cut.ink(68, 0, 72, 5);
    lines.push_back(lineAt(60, 0, 12, 5));
    cut.ink(60, 95, 64, 100);
    cut.ink(68, 96, 72, 100);
    lines.push_back(lineAt(60, 95, 12, 5));
    // Bold letters cut through fill most of the edge row, in pieces.
    for (int x = 100; x < 160; x += 6)
        cut.ink(x, 0, x + 5, 4);
    lines.push_back(lineAt(100, 0, 59, 10));
    EXPECT_EQ(ClippedLines::remove(lines, cut.image), 3);
    EXPECT_EQ(lines.size(), 3u);

    Page whole;
    std::vector<OCRLine> kept = body(whole);
    whole.ink(62, 0, 65, 2);   // an accent on the edge
    whole.ink(60, 4, 68, 16);  // its letter
    kept.push_back(lineAt(60, 0, 8, 16));
    whole.ink(100, 0, 200, 1);  // a rule along the edge
    whole.ink(120, 4, 128, 16);
    kept.push_back(lineAt(100, 0, 28, 16));
    EXPECT_EQ(ClippedLines::remove(kept, whole.image), 0);
}

// A band across the page, before anything is read in it: only a sliver the edge cuts
// through counts as cut, not a whole line at the edge nor a sliver-high band inside.
TEST(ClippedLines, BandsTheEdgeCutsThrough)
{
    Page page;
    body(page);
    page.ink(60, 95, 64, 100);
    page.ink(68, 96, 72, 100);
    page.ink(60, 0, 68, 12);  // a whole line standing on the top edge
    page.ink(60, 84, 64, 88);
    const struct {
        const char* what;
        BBox band;
        bool cut;
    } cases[] = {
        {"a sliver on the bottom edge", {0, 95, 200, 5}, true},
        {"a whole line on the top edge", {0, 0, 200, 12}, false},
        {"a low band inside the page", {0, 84, 200, 4}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClippedLines::cutByEdge(page.image, c.band, 12, ClippedLines::Settings{}), c.cut);
    }
}
