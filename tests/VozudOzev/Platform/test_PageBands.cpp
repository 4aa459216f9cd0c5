#include "VozudOzev/Platform/PageBands.hpp"
#include "VozudOzev/Platform/PreparedPage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;

namespace {

// A white page with dark bars standing for text rows: each row `glyph` rows tall, then
// `gap` blank rows; `marks` puts a mark `markGap` rows over each row, as stacked accents stand.
struct Page {
    std::vector<std::uint8_t> grey;
    int width = 0;
    int height = 0;
    std::vector<std::pair<int, int>> inked;  // rows [top, bottom) of each text row, marks included
};

Page pageOf(int width, int rows, int glyph, int gap, bool marks = false, int markGap = 2)
{
    Page p;
    p.width = width;
    const int mark = marks ? 3 + markGap : 0;
    p.height = gap + rows * (mark + glyph + gap);
    p.grey.assign(static_cast<size_t>(p.width) * p.height, 255);
    auto fill = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = width / 10; x < width - width / 10; ++x)
                p.grey[static_cast<size_t>(y) * width + x] = 20;
    };
    int y = gap;
    for (int r = 0; r < rows; ++r) {
        const int top = y;
        if (marks) {
            fill(y, y + 3);
            y += 3 + markGap;
        }
        fill(y, y + glyph);
        y += glyph;
        p.inked.emplace_back(top, y);
        y += gap;
    }
    return p;
}

// The bands cover the page in order, and no cut falls inside a text row or parts a mark
// from its row.
void expectWellCut(const Page& p, const std::vector<PageBands::Band>& bands, const std::string& name)
{
    ASSERT_FALSE(bands.empty()) << name;
    EXPECT_EQ(bands.front().top, 0) << name;
    EXPECT_EQ(bands.back().bottom, p.height) << name;
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_LT(bands[i].top, bands[i].bottom) << name;
        if (i > 0)
            EXPECT_EQ(bands[i].top, bands[i - 1].bottom) << name;
    }
    for (size_t i = 1; i < bands.size(); ++i)
        for (const auto& [top, bottom] : p.inked)
            EXPECT_FALSE(top < bands[i].top && bands[i].top < bottom) << name << ": cut at " << bands[i].top;
}

}  // namespace

TEST(PageBands, TallPagesPartBetweenRowsOnly)
{
    // Read whole unless bands are asked for.
    const Page tall = pageOf(1000, 40, 20, 10);
    EXPECT_EQ(PageBands::of(tall.grey, tall.width, tall.height, 255, {}).size(), 1u);

    PageBands::Tuning tuning;
    tuning.maxBands = 4;
    tuning.minRowsPerBand = 10;
    tuning.minBandPixels = 100'000;
    struct Case {
        std::string name;
        Page page;
        size_t bands;
    };
    const std::vector<Case> cases{
        {"forty rows: four bands", pageOf(1000, 40, 20, 10), 4},
        {"twenty-five rows: two bands of ten or more", pageOf(1000, 25, 20, 10), 2},
        {"nine rows: too few to part", pageOf(1000, 9, 20, 10), 1},
        {"forty narrow rows: too few pixels for four bands", pageOf(200, 40, 20, 10), 2},
        {"marks over every row stay with it", pageOf(1000, 40, 20, 10, true), 4},
        {"rows closer than a safe cut", pageOf(1000, 40, 20, 3), 1},
    };
    for (const Case& c : cases) {
        const std::vector<PageBands::Band> bands = PageBands::of(c.page.grey, c.page.width, c.page.height, 255, tuning);
        EXPECT_EQ(bands.size(), c.bands) << c.name;
        expectWellCut(c.page, bands, c.name);
        // Each band holds at least its share of rows.
        if (bands.size() > 1)
            for (const PageBands::Band& b : bands) {
                int rows = 0;
                for (const auto& [top, bottom] : c.page.inked)
                    rows += top >= b.top && bottom <= b.bottom;
                EXPECT_GE(rows, tuning.minRowsPerBand) << c.name;
            }
    }
}

TEST(PageBands, InkAcrossEveryGapKeepsThePageWhole)
{
    // A line down the page (a column rule left in) crosses every blank between rows.
    Page p = pageOf(1000, 40, 20, 10);
    for (int y = 0; y < p.height; ++y)
        p.grey[static_cast<size_t>(y) * p.width + 2] = 0;
    PageBands::Tuning tuning;
    tuning.maxBands = 4;
    tuning.minRowsPerBand = 10;
    tuning.minBandPixels = 100'000;
    const auto bands = PageBands::of(p.grey, p.width, p.height, 255, tuning);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands.front(), (PageBands::Band{0, p.height}));
    // A blank page, an empty one and a short grey buffer are read whole too.
    const Page blank = pageOf(1000, 0, 20, 2000);
    EXPECT_EQ(PageBands::of(blank.grey, blank.width, blank.height, 255, tuning).size(), 1u);
    EXPECT_EQ(PageBands::of({}, 0, 0, 255, tuning).size(), 1u);
    EXPECT_EQ(PageBands::of(std::vector<std::uint8_t>(10, 255), 1000, 1000, 255, tuning).size(), 1u);
    // The same page without the line parts.
    const Page clean = pageOf(1000, 40, 20, 10);
    EXPECT_EQ(PageBands::of(clean.grey, clean.width, clean.height, 255, tuning).size(), 4u);
}

TEST(PageBands, DarkPagesCountTheirLightInk)
{
    // Ink is what stands off the background, light text on a dark page as well.
    Page p = pageOf(1000, 40, 20, 10);
    for (std::uint8_t& v : p.grey)
        v = static_cast<std::uint8_t>(255 - v);
    PageBands::Tuning tuning;
    tuning.maxBands = 4;
    tuning.minRowsPerBand = 10;
    tuning.minBandPixels = 100'000;
    const auto bands = PageBands::of(p.grey, p.width, p.height, 0, tuning);
    EXPECT_EQ(bands.size(), 4u);
    expectWellCut(p, bands, "dark");
}

TEST(PageBands, LowResolutionPagesAreReadWhole)
{
    // A page enlarged more than maxScale for reading had blurred glyphs: read whole.
    const Page p = pageOf(1000, 40, 20, 10);
    PageBands::Tuning tuning;
    tuning.maxBands = 4;
    tuning.minRowsPerBand = 10;
    tuning.minBandPixels = 100'000;
    PreparedPage prepared;
    prepared.grey = p.grey;
    prepared.width = p.width;
    prepared.height = p.height;
    for (const auto& [scale, bands] : std::vector<std::pair<double, size_t>>{{1, 4}, {2, 4}, {3, 1}}) {
        prepared.scaleX = prepared.scaleY = scale;
        EXPECT_EQ(PageBands::of(prepared, tuning).size(), bands) << scale;
    }
}
