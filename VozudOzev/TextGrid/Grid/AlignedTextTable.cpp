/*
 * Turns OCR lines into tables of plain, unruled text set in columns. build keeps the words with a
 * finite box and text, and estimates a text height and a character width. It joins each line's
 * close words into segments, clusters the segments into rows, and cuts the rows into blocks
 * wherever the step between row centres jumps. A block is merged into the one above when fits
 * finds its columns inside the columns above. table then places each segment in the column bands
 * found by the shared TextGridEngine, dividing segments that reach over several columns word by
 * word.
 */
#include "VozudOzev/TextGrid/Grid/AlignedTextTable.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/OCR/TextHeight.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace VozudOzev {

namespace {

// Wider blocks are not screen text; the column projection would allocate per pixel.
constexpr double maxBlockWidth = 1'000'000;

// Zero width or height is allowed, but a negative or non-finite box is not.
bool finite(const BBox& b)
{
    return std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.w) && std::isfinite(b.h) && b.w >= 0 &&
           b.h >= 0;
}

double centreY(const BBox& b)
{
    return b.y + 0.5 * b.h;
}

// A new segment holding just this word, with its text, box and confidence.
AlignedTextTable::Segment open(const OCRWord& w)
{
    return {{w.text, w.bbox, w.confidence}, {w}};
}

// The text is joined with a single space whatever the real gap, the box grows to cover the word,
// and the lowest confidence is kept.
void join(AlignedTextTable::Segment& s, const OCRWord& w)
{
    s.seg.text += " " + w.text;
    s.seg.bbox = s.seg.bbox.unite(w.bbox);
    s.seg.confidence = std::min(s.seg.confidence, w.confidence);
    s.words.push_back(w);
}

// Drops the kept words so the grid engine sees only each segment's text and box, with rows in the
// same order.
std::vector<TextGridEngine::Row> plainRows(const AlignedTextTable::Block& block)
{
    std::vector<TextGridEngine::Row> rows;
    for (const AlignedTextTable::Row& r : block) {
        TextGridEngine::Row& row = rows.emplace_back();
        for (const AlignedTextTable::Segment& s : r)
            row.push_back(s.seg);
    }
    return rows;
}

// Empty when the block has no segment, which each caller treats as no columns.
std::optional<BBox> extentOf(const AlignedTextTable::Block& block)
{
    std::optional<BBox> extent;
    for (const AlignedTextTable::Row& r : block)
        for (const AlignedTextTable::Segment& s : r)
            extent = extent ? extent->unite(s.seg.bbox) : s.seg.bbox;
    return extent;
}

}  // namespace

// Trimmed graphemes are counted, so a padded word does not lower its own width. Example: boxes 30,
// 40 and 12 wide over "abc", "hello" and "x" give 10, 8 and 12, and the median is 10. With an even
// count the upper middle value is taken.
std::optional<double> AlignedTextTable::charWidth(const std::vector<OCRWord>& words)
{
    std::vector<double> widths;
    for (const OCRWord& w : words) {
        const size_t n = Unicode::graphemes(Unicode::trimmed(w.text)).size();
        if (n > 0 && std::isfinite(w.bbox.w) && w.bbox.w > 0)
            widths.push_back(w.bbox.w / static_cast<double>(n));
    }
    if (widths.empty())
        return std::nullopt;
    std::sort(widths.begin(), widths.end());
    return widths[widths.size() / 2];
}

AlignedTextTable::Segment AlignedTextTable::shrunk(const Segment& segment, double by)
{
    Segment out = segment;
    BBox& b = out.seg.bbox;
    // The cut never exceeds half the width. Example: a width of 8 shrunk by 5 cuts 4 from each
    // side, leaving a zero-width box at the centre. A negative `by` is clamped to 0, so the box
    // never grows.
    const double cut = std::clamp(by, 0.0, b.w / 2);
    b.x += cut;
    b.w -= 2 * cut;
    return out;
}

std::vector<std::pair<int, AlignedTextTable::Segment>> AlignedTextTable::splitAcrossColumns(
    const Segment& segment, std::pair<int, int> span, const std::vector<Band>& col)
{
    std::vector<std::pair<int, Segment>> pieces;
    for (const OCRWord& w : segment.words) {
        // Only words standing inside a column's own text are taken apart; a word in the
        // space between columns means running text, which keeps the segment whole.
        const double centre = w.bbox.midX();
        int c = -1;
        // Columns outside `col` or before 0 are skipped. If bands overlapped, the last one holding
        // the centre would win.
        for (int k = std::max(span.first, 0); k <= span.second && k < static_cast<int>(col.size()); ++k)
            if (col[static_cast<size_t>(k)].lo <= centre && centre < col[static_cast<size_t>(k)].hi)
                c = k;
        if (c < 0)
            return {{span.first, segment}};
        // Neighbouring words in the same column join one piece, so each column gets one piece for
        // each run of its words.
        if (!pieces.empty() && pieces.back().first == c)
            join(pieces.back().second, w);
        else
            pieces.emplace_back(c, open(w));
    }
    // Words that cannot be told apart keep the segment whole, spanning its columns.
    if (pieces.size() <= 1)
        return {{span.first, segment}};
    return pieces;
}

std::vector<AlignedTextTable::Band> AlignedTextTable::textColumnsOf(const Block& block, double cw,
                                                                    const TextGridEngine& grid) const
{
    const std::optional<BBox> extent = extentOf(block);
    if (!extent || extent->w > maxBlockWidth)
        return {};
    return grid.rawColumns(plainRows(block), *extent, cw * minColumnGapChars);
}

std::vector<AlignedTextTable::Band> AlignedTextTable::columnsOf(const Block& block, double cw,
                                                                const TextGridEngine& grid) const
{
    const std::optional<BBox> extent = extentOf(block);
    if (!extent || extent->w > maxBlockWidth)
        return {};
    return grid.columnsFromGaps(plainRows(block), *extent, cw * minColumnGapChars);
}

// The columns above come from gap midpoints, so they tile the space, while the block's own columns
// are its inked extents. This lets a narrower column below fall inside a wider band above.
bool AlignedTextTable::fits(const Block& block, const Block& above, double h, double cw,
                            const TextGridEngine& grid) const
{
    const std::optional<BBox> aboveExtent = extentOf(above);
    const std::optional<BBox> blockExtent = extentOf(block);
    if (!aboveExtent || !blockExtent || aboveExtent->w > maxBlockWidth || blockExtent->w > maxBlockWidth)
        return false;
    const double minGap = cw * minColumnGapChars;
    const std::vector<Band> bands = grid.columnsFromGaps(plainRows(above), *aboveExtent, minGap);
    const std::vector<Band> own = grid.rawColumns(plainRows(block), *blockExtent, minGap);
    if (bands.size() < 2 || own.size() < 2)
        return false;
    const double trim = cw * edgeTrimChars;
    std::set<int> used;
    for (const Band& c : own) {
        double lo = c.lo + trim;
        double hi = c.hi - trim;
        // A column narrower than two trims is reduced to its midpoint, so it still maps to exactly
        // one band.
        if (hi < lo)
            lo = hi = (c.lo + c.hi) / 2;
        const int a = TextGridEngine::colIndex(bands, lo);
        const int b = TextGridEngine::colIndex(bands, hi);
        // A column whose trimmed ends fall in different bands, or a second column landing in a
        // band already used, means the layouts differ.
        if (a != b || !used.insert(a).second)
            return false;
    }
    return true;
}

std::optional<Table> AlignedTextTable::table(const Block& block, double h, double cw, const TextGridEngine& grid) const
{
    const std::vector<Band> columns = columnsOf(block, cw, grid);
    if (columns.size() < 2)
        return std::nullopt;
    const std::vector<Band> text = textColumnsOf(block, cw, grid);

    struct Placed {
        int c0 = 0;
        int c1 = 0;
        Segment piece;
    };
    // Trimming both edges keeps a segment that only touches the next band by its rim in one
    // column.
    const double trim = cw * edgeTrimChars;
    std::vector<Cell> cells;
    int rowsInColumns = 0;
    for (size_t r = 0; r < block.size(); ++r) {
        std::vector<Placed> placed;
        for (const Segment& s : block[r]) {
            const BBox inner = shrunk(s, trim).seg.bbox;
            const int a = TextGridEngine::colIndex(columns, inner.x);
            const int b = TextGridEngine::colIndex(columns, inner.x + inner.w);
            // Ordering a and b keeps c0 no greater than c1 whatever colIndex returns for the two
            // edges.
            const int c0 = std::min(a, b), c1 = std::max(a, b);
            if (c0 == c1) {
                placed.push_back({c0, c1, s});
                continue;
            }
            std::vector<std::pair<int, Segment>> pieces = splitAcrossColumns(s, {c0, c1}, text);
            // Only one piece means the segment stayed whole, so it keeps its full span c0...c1.
            // Otherwise each piece sits in one column.
            if (pieces.size() == 1)
                placed.push_back({c0, c1, std::move(pieces.front().second)});
            else
                for (auto& [c, piece] : pieces)
                    placed.push_back({c, c, std::move(piece)});
        }

        // Segments are grouped by starting column, so two segments starting in one column share a
        // cell, joined left to right by x.
        std::map<int, std::vector<const Placed*>> byColumn;
        for (const Placed& p : placed)
            byColumn[p.c0].push_back(&p);
        // Counts rows that start cells in at least two columns. A row that is a single spanning
        // segment does not count.
        if (byColumn.size() >= 2)
            ++rowsInColumns;
        for (auto it = byColumn.begin(); it != byColumn.end(); ++it) {
            std::vector<const Placed*>& group = it->second;
            std::stable_sort(group.begin(), group.end(),
                             [](const Placed* a, const Placed* b) { return a->piece.seg.bbox.x < b->piece.seg.bbox.x; });
            int c1 = it->first;
            Cell cell;
            cell.row = static_cast<int>(r);
            cell.col = it->first;
            double confidence = group.front()->piece.seg.confidence;
            BBox box = group.front()->piece.seg.bbox;
            for (const Placed* p : group) {
                c1 = std::max(c1, p->c1);
                if (!cell.text.empty())
                    cell.text += ' ';
                cell.text += p->piece.seg.text;
                confidence = std::min(confidence, p->piece.seg.confidence);
                box = box.unite(p->piece.seg.bbox);
            }
            // A span stops short of the next cell of the row, so no slot has two cells.
            const auto next = std::next(it);
            if (next != byColumn.end())
                c1 = std::min(c1, next->first - 1);
            // Example: groups starting at columns 0 and 2, where group 0 reaches column 3, clip c1
            // to 1, giving colSpan 2.
            cell.colSpan = c1 - cell.col + 1;
            cell.confidence = confidence;
            cell.bbox = box;
            cells.push_back(std::move(cell));
        }
    }
    // A block with at most one row in columns is prose or a heading, not a table.
    if (rowsInColumns < 2)
        return std::nullopt;

    Table t;
    t.rows = static_cast<int>(block.size());
    t.cols = static_cast<int>(columns.size());
    t.cells = std::move(cells);
    // The table box covers every segment in the block, including segments that were divided.
    t.bbox = extentOf(block);
    return t;
}

std::vector<Table> AlignedTextTable::build(const std::vector<OCRLine>& lines) const
{
    // Blank words carry no text; words without a usable box cannot be placed.
    auto usable = [](const OCRWord& w) { return finite(w.bbox) && !Unicode::trimmed(w.text).empty(); };
    std::vector<OCRWord> words;
    for (const OCRLine& l : lines)
        for (const OCRWord& w : l.words)
            if (usable(w))
                words.push_back(w);
    // Fewer than four usable words cannot make two rows of two columns.
    if (words.size() < 4)
        return {};

    // The floor of 1 keeps later thresholds, which are multiples of h, positive when the boxes are
    // tiny or degenerate.
    const double h = std::max(TextHeight::median(words), 1.0);
    // With no word that has a width, a character is taken as 0.55 text heights.
    const double cw = charWidth(words).value_or(h * 0.55);

    std::vector<Segment> segments;
    for (const OCRLine& l : lines) {
        std::vector<OCRWord> ws;
        for (const OCRWord& w : l.words)
            if (usable(w))
                ws.push_back(w);
        if (ws.empty())
            continue;
        std::stable_sort(ws.begin(), ws.end(), [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
        Segment current = open(ws.front());
        for (size_t i = 1; i < ws.size(); ++i) {
            // The gap is measured from the segment's right edge so far, not the previous word's,
            // so overlapping words never start a segment. Example: cw = 10 makes the threshold 15.
            const double gap = ws[i].bbox.x - (current.seg.bbox.x + current.seg.bbox.w);
            if (gap > cw * segmentGapChars) {
                segments.push_back(std::move(current));
                current = open(ws[i]);
            } else {
                join(current, ws[i]);
            }
        }
        segments.push_back(std::move(current));
    }

    // A single grid engine, set to ignore ruled lines, serves every block in clustering, fits and
    // table.
    const TextGridEngine grid(TextGridEngine::RuledLines::ignored, TextOCR{});
    std::vector<TextSegment> plain;
    for (const Segment& s : segments)
        plain.push_back(s.seg);
    std::vector<Row> rows;
    // The segment indices are mapped back so that each row keeps the words behind its segments.
    for (const std::vector<size_t>& indices : grid.clusterRowIndices(plain, h)) {
        Row& row = rows.emplace_back();
        for (size_t i : indices)
            row.push_back(segments[i]);
        std::stable_sort(row.begin(), row.end(),
                         [](const Segment& a, const Segment& b) { return a.seg.bbox.x < b.seg.bbox.x; });
    }
    if (rows.size() < 2)
        return {};

    // Each row's centre is the mean of its segments' vertical centres. Rows are not empty, so the
    // division is safe.
    std::vector<double> centres;
    for (const Row& r : rows) {
        double sum = 0;
        for (const Segment& s : r)
            sum += centreY(s.seg.bbox);
        centres.push_back(sum / static_cast<double>(r.size()));
    }
    std::vector<double> steps;
    for (size_t i = 1; i < centres.size(); ++i)
        steps.push_back(centres[i] - centres[i - 1]);
    std::sort(steps.begin(), steps.end());
    // The pitch is the median step between centres, at least h. Example: centres 10, 30, 50 and
    // 100 give sorted steps 20, 20 and 50, so the pitch is 20.
    const double pitch = steps.empty() ? h : std::max(steps[steps.size() / 2], h);

    std::vector<Block> blocks{{rows.front()}};
    for (size_t i = 1; i < rows.size(); ++i) {
        // With a pitch of 20 and blockGapPitch of 1.5, a step over 30 starts a block. The step of
        // 50 above would.
        if (centres[i] - centres[i - 1] > pitch * blockGapPitch)
            blocks.emplace_back();
        blocks.back().push_back(rows[i]);
    }

    std::vector<Block> joined{std::move(blocks.front())};
    for (size_t i = 1; i < blocks.size(); ++i) {
        // Each block is compared only with the merged block before it, so a run of blocks that fit
        // grows into one table.
        if (fits(blocks[i], joined.back(), h, cw, grid))
            joined.back().insert(joined.back().end(), blocks[i].begin(), blocks[i].end());
        else
            joined.push_back(std::move(blocks[i]));
    }

    std::vector<Table> tables;
    for (const Block& b : joined)
        if (std::optional<Table> t = table(b, h, cw, grid)) {
            // Indexes count only the blocks that produced a table, so they stay consecutive from
            // 0.
            t->index = static_cast<int>(tables.size());
            tables.push_back(std::move(*t));
        }
    return tables;
}

}  // namespace VozudOzev
