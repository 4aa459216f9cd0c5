#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/OCR/TextSegment.hpp"
#include "VozudOzev/TextGrid/Grid/MergedCells.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPage.hpp"
#include "VozudOzev/TextGrid/Separators/BorderText.hpp"
#include "VozudOzev/TextGrid/Separators/RuleDetector.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace VozudOzev {

using RowIndices = std::vector<std::vector<size_t>>;

// What the passes of a build share: the text, its measure, the separators found, and the
// rows, columns and table made of them so far.
struct Layout {
    BorderText border;               // the lines with border characters taken out
    std::vector<OCRLine> stripped;   // the lines as border characters left them
    std::vector<OCRLine> unstripped; // the lines before border characters went out
    BBox extent;                     // all of the text
    double h = 1;                    // the median word height
    RuleDetector::Rules rules;       // ruling lines over the text
    std::vector<double> vertical;    // column separators
    std::vector<double> horizontal;  // row separators
    std::vector<double> bars;        // columns of border bars read in the text
    std::vector<double> valueEdges;  // edges of columns of bar and colon values (KeepTextBars)
    int partial = 0;                 // shorter column lines among the vertical separators
    bool fullLines = false;          // ruling lines among the vertical separators
    int edges = 0;                   // background edges among the horizontal separators
    std::optional<MergedCells> grid; // where the grid leaves its lines out, once asked for
    std::optional<std::vector<OCRLine>> text;  // the lines to segment, once cleaned or cut
    std::vector<OCRLine> beforeMonospace;      // the lines as the monospace passes found them
    std::vector<TextSegment> segs;   // the phrases to place
    std::vector<double> touching;    // edges between columns that touch (TouchingColumns)
    double minColumnGap = 0;
    std::optional<double> pitch;     // the character pitch of monospace text
    std::vector<BBox> pictures;      // repeated pictures taken out of the text (RepeatedPictures)
    bool sheetFrame = false;         // a column-letter bar's sections or a filled column's edge
    bool boxed = false;              // every cell drawn as a box of its own (BoxedCells)
    std::vector<BBox> changed;       // where passes took out, put in or rewrote characters
    RowIndices rows;                 // the segments of each row
    std::optional<std::vector<TextGridEngine::Row>> segmentRows;  // the rows' segments, once the rows stand
    std::optional<std::vector<TextGridEngine::Row>> pictureRows;  // the same with the repeated pictures
    std::vector<TextGridEngine::Band> columns;
    bool gapColumns = false;         // the columns came from the shared gaps alone
    std::optional<Table> table;
    std::optional<Table> beforeRewrites;  // the table before passes rewrote cells' text
    bool stopped = false;            // no table: the passes after have nothing to work on
};

// The lines to segment: the text with border characters out until a pass cleans or cuts it.
std::vector<OCRLine>& textOf(Layout& L);

// The page's merged cells over the text, made the first time a pass asks.
const MergedCells& gridOf(const ScreenPage& page, Layout& L);

// The rows' segments, once the passes on rows are done.
const std::vector<TextGridEngine::Row>& segmentRowsOf(Layout& L);

}  // namespace VozudOzev
