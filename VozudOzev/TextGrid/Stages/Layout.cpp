/*
 * Lazy accessors over a Layout: each fills an optional member on first call and returns it
 * afterwards, so every later pass sees that one copy.
 */
#include "VozudOzev/TextGrid/Stages/Layout.hpp"

namespace VozudOzev {

std::vector<OCRLine>& textOf(Layout& L)
{
    // Once copied, later changes to border.lines no longer reach the text.
    if (!L.text)
        L.text = L.border.lines;
    return *L.text;
}

const MergedCells& gridOf(const ScreenPage& page, Layout& L)
{
    if (!L.grid)
        L.grid.emplace(page.grey, page.image, L.extent);
    return *L.grid;
}

const std::vector<TextGridEngine::Row>& segmentRowsOf(Layout& L)
{
    // Rows and segs must stand before the first call, for the rows are never rebuilt.
    if (!L.segmentRows) {
        std::vector<TextGridEngine::Row>& segmentRows = L.segmentRows.emplace();
        for (const std::vector<size_t>& row : L.rows) {
            TextGridEngine::Row& r = segmentRows.emplace_back();
            for (size_t i : row)
                r.push_back(L.segs[i]);
        }
    }
    return *L.segmentRows;
}

}  // namespace VozudOzev
