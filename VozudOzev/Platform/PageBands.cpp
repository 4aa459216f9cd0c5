/*
 * Splits a page's rows into bands, each read by its own recogniser. Rows are grouped into
 * alternating runs of inked and blank rows. The median height of the inked runs tall enough to be
 * text sets what counts as a text row and how tall a blank run must be to cut through. Cuts lie
 * mid-way through such blank runs, never at the page's top or bottom run. For each band boundary,
 * the cut nearest an equal share of text rows is chosen, keeping minRowsPerBand on each side; any
 * doubt returns the whole page.
 */
#include "VozudOzev/Platform/PageBands.hpp"

#include "VozudOzev/Platform/PreparedPage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VozudOzev::PageBands {

namespace {

// A run of rows holding ink, or a run of blank rows.
struct Run {
    int top = 0;
    int bottom = 0;
    bool inked = false;
};

std::vector<Run> runsOf(const std::vector<std::uint8_t>& grey, int width, int height, int background, int contrast)
{
    std::vector<Run> runs;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = grey.data() + static_cast<size_t>(y) * width;
        // A row is inked when any pixel differs from the background by at least contrast, lighter
        // or darker.
        const bool inked =
            std::any_of(row, row + width, [&](std::uint8_t v) { return std::abs(int(v) - background) >= contrast; });
        if (runs.empty() || runs.back().inked != inked)
            runs.push_back({y, y + 1, inked});
        else
            runs.back().bottom = y + 1;
    }
    return runs;
}

}  // namespace

std::vector<Band> of(const std::vector<std::uint8_t>& grey, int width, int height, int background,
                         const Tuning& tuning)
{
    const std::vector<Band> whole{{0, height}};
    // The default maxBands of 1 returns here; minRowsPerBand of at least 1 also guards the
    // division below.
    if (width <= 0 || height <= 0 || grey.size() < static_cast<size_t>(width) * height || tuning.maxBands < 2 ||
        tuning.minRowsPerBand < 1)
        return whole;
    const double pixels = double(width) * height;
    // Example: a 1000 by 2000 page has 2,000,000 pixels, which allows at most 6 bands of 300,000.
    const int byPixels = tuning.minBandPixels > 0 ? static_cast<int>(pixels / tuning.minBandPixels) : tuning.maxBands;
    if (std::min(tuning.maxBands, byPixels) < 2)
        return whole;
    const std::vector<Run> runs = runsOf(grey, width, height, background, tuning.inkContrast);
    // Text rows: runs of ink at least a glyph's share of the median row tall (marks and dots
    // standing apart over a row, grid dots and hairlines are no row of their own).
    std::vector<int> heights;
    for (const Run& r : runs)
        if (r.inked && r.bottom - r.top >= tuning.minRowHeight)
            heights.push_back(r.bottom - r.top);
    if (heights.empty())
        return whole;
    // Middle element after a partial sort: for 4 heights, the third smallest.
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    const int rowHeight = heights[heights.size() / 2];
    const auto textRow = [&](const Run& r) {
        return r.inked && r.bottom - r.top >= tuning.minRowHeight && 2 * (r.bottom - r.top) >= rowHeight;
    };
    // Example: with a median row of 20, 0.15 gives ceil(3) = 3, raised to minGapRows 4.
    const int minGap = std::max(tuning.minGapRows, static_cast<int>(std::ceil(tuning.minGapShare * rowHeight)));
    struct Cut {
        int row = 0;
        int rowsAbove = 0;  // text rows above it
    };
    std::vector<Cut> cuts;
    int rows = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (textRow(runs[i]))
            ++rows;
        else if (!runs[i].inked && i > 0 && i + 1 < runs.size() && runs[i].bottom - runs[i].top >= minGap)
            cuts.push_back({(runs[i].top + runs[i].bottom) / 2, rows});
    }
    // Example: 50 text rows at 16 per band allow at most 3 bands.
    const int bands = std::min({tuning.maxBands, byPixels, rows / tuning.minRowsPerBand});
    if (bands < 2 || cuts.empty())
        return whole;
    // Each cut nearest an equal share of the text rows, every band holding enough of them.
    std::vector<Band> out;
    int top = 0;
    int rowsAbove = 0;
    for (int b = 1; b < bands; ++b) {
        // Example: 50 rows in 3 bands aim the first cut at 16.7 rows above and the second at 33.3.
        const double share = double(rows) * b / bands;
        const Cut* best = nullptr;
        for (const Cut& cut : cuts)
            if (cut.rowsAbove - rowsAbove >= tuning.minRowsPerBand && rows - cut.rowsAbove >= tuning.minRowsPerBand &&
                (!best || std::abs(cut.rowsAbove - share) < std::abs(best->rowsAbove - share)))
                best = &cut;
        // When no cut leaves enough rows on both sides, the remaining rows all go to the last
        // band, giving fewer bands than planned.
        if (!best)
            break;
        out.push_back({top, best->row});
        top = best->row;
        rowsAbove = best->rowsAbove;
    }
    out.push_back({top, height});
    return out;
}

std::vector<Band> of(const PreparedPage& page, const Tuning& tuning)
{
    // A page enlarged beyond maxScale in either direction is kept whole.
    if (std::max(page.scaleX, page.scaleY) > tuning.maxScale)
        return {{0, page.height}};
    return of(page.grey, page.width, page.height, page.background, tuning);
}

}  // namespace VozudOzev::PageBands
