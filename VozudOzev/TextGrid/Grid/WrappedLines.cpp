#include "VozudOzev/TextGrid/Grid/WrappedLines.hpp"

#include "VozudOzev/Model/Median.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace VozudOzev {

namespace {

struct Extent {
    double top = std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    double left = std::numeric_limits<double>::infinity();
};

Extent extentOf(const std::vector<TextSegment>& segs, const std::vector<size_t>& row)
{
    Extent e;
    for (size_t i : row) {
        e.top = std::min(e.top, segs[i].bbox.y);
        e.bottom = std::max(e.bottom, segs[i].bbox.maxY());
        e.left = std::min(e.left, segs[i].bbox.x);
    }
    return e;
}

// How far lines and rows stand apart.
struct Spacing {
    bool stubbed = false;  // the first column's lines show the blank rows stand apart
    double most = 0;       // the blank above a wrapped line, at most
    double stubMost = -1;  // that for a line with text in the first column (none when negative)
    double labelledMost = -1;  // that for a line without, where the first column labels the rows
    double wrapMost = -1;      // that for a line whose first words did not fit on the line above
    std::optional<double> leadingMost;  // the widest blank of a cell's lines, where the blanks part clearly from the rows'
    std::optional<double> rowsLeadingMost;  // that where each group is seen often
    std::optional<double> pitchMost;  // the widest step of a cell's lines, where the steps part so
    double rowStep = std::numeric_limits<double>::infinity();  // the step between the middles of rows
    std::optional<double> lineStepMost;  // the widest step of a cell's lines, where lines well under rowStep are often seen
    double tableStep = std::numeric_limits<double>::infinity();  // a line this far under the one above wraps no cell
};

// Where the spaces between lines fall clearly into two groups, a cell's lines and rows apart,
// each holding minEach of them at least: the widest space of the lower group; none where they
// do not. The upper starts leastRatio times the lower's widest (taken at floor at least)
// and jump text heights further.
std::optional<double> splitOf(std::vector<double> gaps, double h, double floor, double leastRatio, double jump,
                              size_t minEach)
{
    std::sort(gaps.begin(), gaps.end());
    double best = 0;
    double lower = 0;
    for (size_t k = minEach - 1; k + minEach < gaps.size(); ++k) {
        const double ratio = gaps[k + 1] / std::max(gaps[k], floor);
        if (ratio > best && gaps[k + 1] - gaps[k] >= jump * h) {
            best = ratio;
            lower = gaps[k];
        }
    }
    return best >= leastRatio ? std::optional<double>(lower) : std::nullopt;
}

// The same for the blanks between lines, a header's blank alone enough to part them.
std::optional<double> leadingSplitOf(const std::vector<double>& gaps, double h, const WrappedLines::Settings& settings)
{
    return splitOf(gaps, h, settings.leadingFloor * h, settings.leadingRatio, settings.leadingJump, 1);
}

// The value this share of the way up the sorted values, read between the two nearest.
double quantileOf(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double at = share * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

Spacing spacingOf(const std::vector<TextSegment>& segs, const std::vector<std::vector<size_t>>& rows,
                  const std::vector<double>& gaps, const std::vector<double>& pitches, double tableLeft, double h, const WrappedLines::Settings& settings)
{
    // Read between the two nearest blanks: taken at the lower one, two rows and a wrapped
    // line gave the wrapped line's own blank as the rows'.
    const double quantile = quantileOf(gaps, settings.rowGapQuantile);
    // Rows stand apart by the blank above the lines with text in the first column, where
    // enough of them show it: most lines of a table whose cells wrap to many lines are
    // wrapped lines.
    std::vector<double> aboveStub;
    std::vector<double> stepsAboveStub;
    for (size_t r = 1; r < rows.size(); ++r)
        if (std::any_of(rows[r].begin(), rows[r].end(),
                        [&](size_t i) { return segs[i].bbox.x <= tableLeft + settings.stubEdge * h; })) {
            aboveStub.push_back(gaps[r - 1]);
            stepsAboveStub.push_back(pitches[r - 1]);
        }
    Spacing out;
    out.stubbed = aboveStub.size() >= static_cast<size_t>(settings.minRowGaps);
    const double rowGap = out.stubbed ? std::max(upperMedian(aboveStub), quantile) : quantile;
    // Where the first column shows how far rows stand apart, a blank under that share is
    // a line's, though wider than the usual line blank (a paragraph set in a larger font).
    out.most = std::min(out.stubbed ? settings.stubbedLineGap * h : settings.lineGap * h, settings.rowGapShare * rowGap);
    // The first column wraps too where the rows stand clearly further apart than the lines
    // of a cell: then a line that close under a row is no row of its own.
    const bool spacedRows =
        std::count_if(gaps.begin(), gaps.end(), [&](double g) { return g >= rowGap; }) >= settings.minRowGaps;
    out.stubMost = spacedRows ? std::min(out.most, settings.stubLineGap * rowGap) : -1.0;
    // Where the first column labels the rows, rows and the lines or paragraphs a cell wraps
    // to may stand equally far apart (a sheet with little padding, a paragraph's margin).
    if (aboveStub.size() + 1 >= static_cast<size_t>(settings.minRowGaps))
        out.labelledMost = settings.labelledGap * h;
    out.wrapMost = std::min(settings.wrapGapShare * rowGap, settings.wrapMostGap * h);
    out.leadingMost = leadingSplitOf(gaps, h, settings);
    // The steps between the lines' middles part a cell's lines from rows where a phrase's
    // box, grown above and below by the reading, blurs the blanks; the blanks too where rows
    // and a cell's lines each show it often enough, not a header's blank alone.
    const size_t minEach = static_cast<size_t>(std::max(settings.minRowGaps, 1));
    out.pitchMost = splitOf(pitches, h, h, settings.pitchRatio, settings.pitchJump, minEach);
    out.rowsLeadingMost =
        splitOf(gaps, h, settings.leadingFloor * h, settings.leadingRatio, settings.leadingJump, minEach);
    // The same rows measured between the lines' middles: a phrase's box grown by a stroke
    // under the baseline (an underscore, a descender) narrows the blank, not the step.
    if (out.stubbed)
        out.rowStep = std::max(upperMedian(stepsAboveStub), quantileOf(pitches, settings.rowGapQuantile));
    // A line a full step of the table's lines under the one above.
    out.tableStep = settings.rowStepShare * quantileOf(pitches, settings.rowGapQuantile);
    const double lineStep = settings.lineStepShare * out.rowStep;
    if (lineStep > 0 && out.stubbed &&
        std::count_if(pitches.begin(), pitches.end(), [&](double p) { return p <= lineStep; }) >= settings.minRowGaps)
        out.lineStepMost = lineStep;
    return out;
}

// Where phrases of minColumnStarts lines or more start, no phrase running across: a column's
// start, however close the column left of it ends.
std::vector<double> columnStartsOf(const std::vector<TextSegment>& segs, const std::vector<std::vector<size_t>>& rows,
                                   double h, const WrappedLines::Settings& settings)
{
    const double reach = settings.align * h;
    std::vector<double> out;
    for (const std::vector<size_t>& row : rows)
        for (size_t i : row) {
            const double x = segs[i].bbox.x;
            if (std::any_of(out.begin(), out.end(), [&](double s) { return std::abs(s - x) <= reach; }))
                continue;
            const auto lines = std::count_if(rows.begin(), rows.end(), [&](const std::vector<size_t>& line) {
                return std::any_of(line.begin(), line.end(),
                                   [&](size_t k) { return std::abs(segs[k].bbox.x - x) <= reach; });
            });
            const bool crossed = std::any_of(segs.begin(), segs.end(), [&](const TextSegment& s) {
                return s.bbox.x < x - reach && s.bbox.maxX() > x + reach;
            });
            if (lines >= settings.minColumnStarts && !crossed)
                out.push_back(x);
        }
    return out;
}

// The phrases of a line that start a cell: not a word space after the phrase left of them
// (the reading parts a phrase at wide word spaces, and code at every blank).
std::vector<size_t> headsOf(const std::vector<TextSegment>& segs, const std::vector<size_t>& line, double h,
                            const std::vector<double>& columnStarts, const WrappedLines::Settings& settings)
{
    std::vector<size_t> out;
    for (size_t i : line)
        if (std::any_of(columnStarts.begin(), columnStarts.end(),
                        [&](double x) { return std::abs(segs[i].bbox.x - x) <= settings.align * h; }) ||
            std::none_of(line.begin(), line.end(), [&](size_t k) {
                const double gap = segs[i].bbox.x - segs[k].bbox.maxX();
                return k != i && segs[k].bbox.x < segs[i].bbox.x && gap >= -settings.align * h &&
                       gap <= settings.wordGap * h;
            }))
            out.push_back(i);
    return out;
}

// Whether text b stands under text a as a cell's next line: starting where a starts, or,
// right-aligned, ending where a ends and starting inside it.
bool underPhrase(const BBox& a, const BBox& b, double reach)
{
    return std::abs(a.x - b.x) <= reach || (std::abs(a.maxX() - b.maxX()) <= reach && b.x > a.x + reach);
}

// One cell's text under a phrase of the line above that runs long: only long text wraps or
// runs on in paragraphs; short values under short values are rows.
bool underLongText(const std::vector<TextSegment>& segs, const std::vector<size_t>& above,
                   const std::vector<size_t>& line, double h, const std::vector<double>& columnStarts,
                   const WrappedLines::Settings& settings)
{
    const std::vector<size_t> lineHeads = headsOf(segs, line, h, columnStarts, settings);
    if (lineHeads.size() != 1)
        return false;
    const BBox& head = segs[lineHeads.front()].bbox;
    for (size_t k : headsOf(segs, above, h, columnStarts, settings)) {
        // The phrase and those a word space after it: the cell's text on that line.
        double end = segs[k].bbox.maxX();
        bool words = segs[k].text.find(' ') != std::string::npos;
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i : above)
                if (segs[i].bbox.x > segs[k].bbox.x && segs[i].bbox.maxX() > end &&
                    segs[i].bbox.x - end <= settings.wordGap * h) {
                    end = segs[i].bbox.maxX();
                    words = grew = true;
                }
        }
        if (!underPhrase(BBox{segs[k].bbox.x, segs[k].bbox.y, end - segs[k].bbox.x, segs[k].bbox.h}, head,
                         settings.align * h))
            continue;
        // Text wraps at a word space: one long name is a value, not a line a cell wrapped.
        return words && end - segs[k].bbox.x >= settings.longText * h;
    }
    return false;
}

// Where the cell text of phrase k ends on its line: k and the phrases of its line a word
// space after it, up to the next column's start.
double cellEndOf(const std::vector<TextSegment>& segs, const std::vector<size_t>& row, size_t k, double h,
                 const std::vector<double>& columnStarts, const WrappedLines::Settings& settings)
{
    const auto startsColumn = [&](const BBox& b) {
        return std::any_of(columnStarts.begin(), columnStarts.end(),
                           [&](double x) { return std::abs(b.x - x) <= settings.align * h; });
    };
    const BBox& first = segs[k].bbox;
    double end = first.maxX();
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i : row) {
            const BBox& b = segs[i].bbox;
            if (b.x > first.x && b.maxX() > end && b.x - end <= settings.wordGap * h && !startsColumn(b) &&
                std::abs(b.midY() - first.midY()) <= settings.sameLine * h) {
                end = b.maxX();
                grew = true;
            }
        }
    }
    return end;
}

// The width of a phrase's first word, at the phrase's mean letter width.
double firstWordWidth(const TextSegment& s)
{
    size_t letters = 0;
    size_t firstWord = 0;
    bool inFirst = true;
    for (const char c : s.text) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            continue;  // a letter's continuation byte
        ++letters;
        inFirst = inFirst && c != ' ';
        firstWord += inFirst ? 1 : 0;
    }
    return letters == 0 ? s.bbox.w : s.bbox.w * static_cast<double>(firstWord) / static_cast<double>(letters);
}

// How far the text of the column starting at x reaches: where its cells' lines that stop
// short of the next column's start end, minFullLines of them at least, within fullLine of the
// furthest (a column whose text wraps at its width; a stray mark past it moves it no further).
// None where one line alone reaches out.
std::optional<double> wrapWidthOf(const std::vector<TextSegment>& segs, const std::vector<std::vector<size_t>>& rows,
                                  double x, double h, const std::vector<double>& columnStarts,
                                  const WrappedLines::Settings& settings)
{
    const double reach = settings.align * h;
    double next = std::numeric_limits<double>::infinity();
    for (double start : columnStarts)
        if (start > x + reach)
            next = std::min(next, start);
    std::vector<double> ends;
    for (const std::vector<size_t>& row : rows)
        for (size_t i : row)
            if (std::abs(segs[i].bbox.x - x) <= reach) {
                const double end = cellEndOf(segs, row, i, h, columnStarts, settings);
                if (end <= next)
                    ends.push_back(end);
            }
    const size_t full = static_cast<size_t>(std::max(settings.minFullLines, 1));
    if (ends.size() < full)
        return std::nullopt;
    std::sort(ends.begin(), ends.end(), std::greater<>());
    if (ends.front() - ends[full - 1] > settings.fullLine * h)
        return std::nullopt;
    return ends[full - 1];
}

// What the fit of a line's first words reads: the phrases, the table's lines, where its
// columns start and the first words' widths as read.
struct Fit {
    const std::vector<TextSegment>& segs;
    const std::vector<std::vector<size_t>>& rows;
    const std::vector<double>& columnStarts;
    const std::vector<double>& firstWords;
    double h;
    const WrappedLines::Settings& settings;
};

// The row being gathered: where its cells start, over all of its lines, and how many
// lines it holds.
struct RowSoFar {
    std::vector<double> starts;
    size_t lines = 0;
};

// Adds a line to the row (the first when fresh).
void addLine(const Fit& f, RowSoFar& row, const std::vector<size_t>& line, bool fresh)
{
    if (fresh)
        row = RowSoFar{};
    ++row.lines;
    for (size_t i : headsOf(f.segs, line, f.h, f.columnStarts, f.settings))
        if (std::none_of(row.starts.begin(), row.starts.end(),
                         [&](double x) { return std::abs(x - f.segs[i].bbox.x) <= f.settings.align * f.h; }))
            row.starts.push_back(f.segs[i].bbox.x);
}

// Phrase i's first word would not have stood after the text of phrase k's cell on k's line
// (in `row`), in a column whose lines wrap at one width.
bool overflows(const Fit& f, const std::vector<size_t>& row, size_t k, size_t i)
{
    const std::optional<double> width = wrapWidthOf(f.segs, f.rows, f.segs[k].bbox.x, f.h, f.columnStarts, f.settings);
    const double word = i < f.firstWords.size() && f.firstWords[i] > 0 ? f.firstWords[i] : firstWordWidth(f.segs[i]);
    return width && cellEndOf(f.segs, row, k, f.h, f.columnStarts, f.settings) + f.settings.wordSpace * f.h + word > *width;
}

// The phrase of `phrases` starting where phrase i starts, the lowest; none: segs.size().
size_t startingAt(const Fit& f, const std::vector<size_t>& phrases, size_t i)
{
    size_t k = f.segs.size();
    for (size_t j : phrases)
        if (std::abs(f.segs[j].bbox.x - f.segs[i].bbox.x) <= f.settings.align * f.h &&
            (k == f.segs.size() || f.segs[j].bbox.y > f.segs[k].bbox.y))
            k = j;
    return k;
}

// Each cell of the line wraps a cell of the row that reaches the line above (whose top is
// given): it starts where that cell starts and its first word would not have stood after the
// cell's text. A line with text in as many cells as the table has columns (or as the row
// holds, rowCells, where that is more) is a row, whatever it follows, unless it stands at a
// cell's leading (every cell of the row wrapping onto one line).
bool wrapsCells(const Fit& f, const std::vector<size_t>& row, size_t rowCells, const std::vector<size_t>& line,
                double lineAboveTop, bool atLeading)
{
    const std::vector<size_t> heads = headsOf(f.segs, line, f.h, f.columnStarts, f.settings);
    return !heads.empty() && (atLeading || heads.size() < std::max(rowCells, f.columnStarts.size())) && std::all_of(heads.begin(), heads.end(), [&](size_t i) {
               const size_t k = startingAt(f, row, i);
               return k < f.segs.size() && f.segs[k].bbox.midY() >= lineAboveTop && overflows(f, row, k, i);
           });
}

// A line with text in fewer cells than the line under it, each of them wrapped onto that
// line: the first line of that line's row, whose other cells stand lower (set at the bottom
// or middle of the row, a header's labels beside a wrapped one).
bool wrapsInto(const Fit& f, const std::vector<size_t>& line, const std::vector<size_t>& below)
{
    const std::vector<size_t> heads = headsOf(f.segs, line, f.h, f.columnStarts, f.settings);
    return !heads.empty() && heads.size() < headsOf(f.segs, below, f.h, f.columnStarts, f.settings).size() &&
           std::all_of(heads.begin(), heads.end(), [&](size_t k) {
               const size_t i = startingAt(f, below, k);
               return i < f.segs.size() && overflows(f, line, k, i);
           });
}

// A header over the columns right of an empty corner, wrapped onto more lines: each line
// holds no more labels than the one above, each under one of them within tolerance (centred
// labels too), none over the corner.
template <class OverCorner>
bool headerRunsOnto(const std::vector<TextSegment>& segs, const std::vector<size_t>& above,
                    const std::vector<size_t>& line, double tolerance, const OverCorner& overCorner)
{
    if (line.size() > above.size() || std::any_of(above.begin(), above.end(), overCorner) ||
        std::any_of(line.begin(), line.end(), overCorner))
        return false;
    return std::all_of(line.begin(), line.end(), [&](size_t i) {
        const BBox& b = segs[i].bbox;
        return std::any_of(above.begin(), above.end(), [&](size_t k) {
            const BBox& a = segs[k].bbox;
            return std::abs(a.x - b.x) <= tolerance || std::abs(a.midX() - b.midX()) <= tolerance ||
                   std::abs(a.maxX() - b.maxX()) <= tolerance;
        });
    });
}

// Whether phrase i starts under long text of a phrase of the row, right of its start, with
// no column starting between (a note's indented lines under a cell's paragraph; under a
// short label an indented line is a description of its own).
bool indentedIn(const Fit& f, const std::vector<size_t>& row, size_t i)
{
    const double x = f.segs[i].bbox.x;
    const double reach = f.settings.align * f.h;
    return std::any_of(row.begin(), row.end(), [&](size_t k) {
        const BBox& b = f.segs[k].bbox;
        const auto between = [&](double c) { return c > b.x + reach && c <= x + reach; };
        return b.x < x && x < b.maxX() && b.w >= f.settings.longText * f.h &&
               std::none_of(f.columnStarts.begin(), f.columnStarts.end(), between);
    });
}

// A line at a cell's leading under a row: each of its cells starts where one of the row's
// starts, or indented inside one, and none in the first column (a row of its own would
// label it there).
template <class AtLeft>
bool atLeading(const Fit& f, const std::vector<size_t>& row, const std::vector<size_t>& line, const AtLeft& atLeft)
{
    const std::vector<size_t> heads = headsOf(f.segs, line, f.h, f.columnStarts, f.settings);
    return !heads.empty() && std::all_of(heads.begin(), heads.end(), [&](size_t i) {
        return (startingAt(f, row, i) < f.segs.size() || indentedIn(f, row, i)) && !atLeft(i);
    });
}

// A line under a row, each of its cells starting under the row's text of the line above in
// its column (where a cell spanning rows wraps beside it, a row of the other columns stands
// under text further up), holding fewer cells than the table has columns or the row holds
// (rowCells); filling every cell (a row of rows set in groups, or of rows as short as the
// lines), only where wrapping allows it and each cell's first word would not have stood
// after the text above it.
bool underRowStep(const Fit& f, const std::vector<size_t>& row, size_t rowCells, const std::vector<size_t>& lineAbove,
                  const std::vector<size_t>& line, bool wrapping)
{
    const std::vector<size_t> heads = headsOf(f.segs, line, f.h, f.columnStarts, f.settings);
    const bool full = heads.size() >= std::max(rowCells, f.columnStarts.size());
    return !heads.empty() && (!full || wrapping) && std::all_of(heads.begin(), heads.end(), [&](size_t i) {
        const size_t k = startingAt(f, row, i);
        return std::find(lineAbove.begin(), lineAbove.end(), k) != lineAbove.end() && (!full || overflows(f, row, k, i));
    });
}

// How far the text of phrase k's column may reach: the width its lines wrap at, else the
// next column's start, else (the last column, one of whose cells alone wraps) its furthest
// line's end.
double reachOf(const Fit& f, size_t k)
{
    const double x = f.segs[k].bbox.x;
    if (const std::optional<double> width = wrapWidthOf(f.segs, f.rows, x, f.h, f.columnStarts, f.settings))
        return *width;
    const double reach = f.settings.align * f.h;
    double next = std::numeric_limits<double>::infinity();
    for (double start : f.columnStarts)
        if (start > x + reach)
            next = std::min(next, start);
    if (std::isfinite(next))
        return next;
    double furthest = -std::numeric_limits<double>::infinity();
    for (const std::vector<size_t>& row : f.rows)
        for (size_t i : row)
            if (std::abs(f.segs[i].bbox.x - x) <= reach)
                furthest = std::max(furthest, cellEndOf(f.segs, row, i, f.h, f.columnStarts, f.settings));
    return furthest;
}

// Every cell of the line wraps the row's cell on the line above: it starts under that cell's
// text, and its first word would have reached past where the column's text reaches.
bool wrapsEveryCell(const Fit& f, const std::vector<size_t>& row, const std::vector<size_t>& lineAbove,
                    const std::vector<size_t>& line)
{
    const std::vector<size_t> heads = headsOf(f.segs, line, f.h, f.columnStarts, f.settings);
    return !heads.empty() && std::all_of(heads.begin(), heads.end(), [&](size_t i) {
        const size_t k = startingAt(f, row, i);
        if (std::find(lineAbove.begin(), lineAbove.end(), k) == lineAbove.end())
            return false;
        const double word = i < f.firstWords.size() && f.firstWords[i] > 0 ? f.firstWords[i] : firstWordWidth(f.segs[i]);
        return cellEndOf(f.segs, row, k, f.h, f.columnStarts, f.settings) + f.settings.wordSpace * f.h + word >
               reachOf(f, k);
    });
}

// The right edge of the first column's text: of the phrases starting at the table's left
// edge on rows of several phrases (a row of one phrase may run across the table).
template <class AtLeft>
double firstColumnRight(const std::vector<TextSegment>& segs, const std::vector<std::vector<size_t>>& rows,
                        const AtLeft& atLeft)
{
    double right = -std::numeric_limits<double>::infinity();
    for (const std::vector<size_t>& row : rows)
        if (row.size() > 1)
            for (size_t i : row)
                right = atLeft(i) ? std::max(right, segs[i].bbox.maxX()) : right;
    return right;
}

// The lines' extents, the blank and the step between their middles above each line but
// the first, and the table's left edge.
struct Lines {
    std::vector<Extent> extents;
    std::vector<double> gaps;
    std::vector<double> pitches;
    double tableLeft = std::numeric_limits<double>::infinity();
};

Lines linesOf(const std::vector<TextSegment>& segs, const std::vector<std::vector<size_t>>& rows)
{
    Lines out;
    for (const std::vector<size_t>& row : rows) {
        out.extents.push_back(extentOf(segs, row));
        out.tableLeft = std::min(out.tableLeft, out.extents.back().left);
    }
    const std::vector<Extent>& e = out.extents;
    for (size_t r = 1; r < rows.size(); ++r) {
        out.gaps.push_back(e[r].top - e[r - 1].bottom);
        out.pitches.push_back((e[r].top + e[r].bottom - e[r - 1].top - e[r - 1].bottom) / 2);
    }
    return out;
}

// Whether a line stands at a cell's leading under the one above, where rows stand clearly
// and often further apart: by the step between the lines' middles or by the blank.
bool atRowLeading(const Spacing& spacing, double gap, double pitch)
{
    return (spacing.pitchMost && pitch <= *spacing.pitchMost) ||
           (spacing.rowsLeadingMost && gap <= *spacing.rowsLeadingMost);
}

// Whether the rows that lines at a cell's leading gather hold cells of unlike lengths: in
// minRowGaps of them at least, and half of those of several lines, the last line holds
// text in fewer cells than the first (a cell running on where its neighbours stop). Rows
// of one line each in groups set apart fill every line alike.
// Close(gap, pitch) tells a line at the leading.
template <class Close>
bool raggedRows(const Fit& f, const Close& close, const Lines& lines, const std::vector<double>& separators)
{
    int ragged = 0;
    int several = 0;
    size_t first = 0;
    for (size_t r = 1; r <= f.rows.size(); ++r) {
        const bool runsOn = r < f.rows.size() && close(lines.gaps[r - 1], lines.pitches[r - 1]) &&
                            std::none_of(separators.begin(), separators.end(), [&](double y) {
                                return y > lines.extents[r - 1].top && y < lines.extents[r].bottom;
                            });
        if (runsOn)
            continue;
        if (r - first >= 2) {
            ++several;
            ragged += headsOf(f.segs, f.rows[r - 1], f.h, f.columnStarts, f.settings).size() <
                              headsOf(f.segs, f.rows[first], f.h, f.columnStarts, f.settings).size()
                          ? 1
                          : 0;
        }
        first = r;
    }
    return ragged >= f.settings.minRowGaps && 2 * ragged >= several;
}

// Whether the rows hold cells of unlike lengths, gathered by the lines at a cell's leading
// and by the lines well under the first column's row step (where so close a line filling
// every column is a cell's next line too).
std::pair<bool, bool> raggednessOf(const Fit& f, const Spacing& spacing, const Lines& lines,
                                   const std::vector<double>& separators)
{
    const auto leading = [&](double gap, double pitch) { return atRowLeading(spacing, gap, pitch); };
    const auto underStep = [&](double, double pitch) { return spacing.lineStepMost && pitch <= *spacing.lineStepMost; };
    return {raggedRows(f, leading, lines, separators), raggedRows(f, underStep, lines, separators)};
}

// A line beside the one above, not under it: its box reaches overlap text heights up into
// that line's, its phrases beside that line's (a label set at the middle of a cell's lines).
bool besideAbove(const std::vector<TextSegment>& segs, const std::vector<size_t>& above,
                 const std::vector<size_t>& line, double gap, double h, const WrappedLines::Settings& settings)
{
    return gap <= -settings.overlap * h && std::none_of(line.begin(), line.end(), [&](size_t i) {
        return std::any_of(above.begin(), above.end(), [&](size_t k) {
            return segs[i].bbox.x < segs[k].bbox.maxX() && segs[k].bbox.x < segs[i].bbox.maxX();
        });
    });
}

// The lines seen to run on a cell: holding fewer cells than the line above, each under its
// text, closer than rows stand apart.
std::vector<size_t> runOnLines(const Fit& f, const Lines& lines, const Spacing& spacing)
{
    std::vector<size_t> out;
    for (size_t r = 1; r < f.rows.size(); ++r) {
        const std::vector<size_t> heads = headsOf(f.segs, f.rows[r], f.h, f.columnStarts, f.settings);
        const bool under = std::all_of(heads.begin(), heads.end(), [&](size_t i) {
            return std::any_of(f.rows[r - 1].begin(), f.rows[r - 1].end(), [&](size_t k) {
                return underPhrase(f.segs[k].bbox, f.segs[i].bbox, f.settings.align * f.h);
            });
        });
        if (!heads.empty() && heads.size() < headsOf(f.segs, f.rows[r - 1], f.h, f.columnStarts, f.settings).size() &&
            under && lines.pitches[r - 1] < f.settings.rowStepShare * spacing.rowStep)
            out.push_back(r);
    }
    return out;
}

// Line r wraps every cell of the row once, at a step well under the rows' and no wider than
// a line of runOns shows elsewhere (once or twice in a table, too seldom for the steps to part).
bool wrapsEveryCellOnce(const Fit& f, const Lines& lines, const Spacing& spacing, const std::vector<size_t>& runOns,
                        const std::vector<size_t>& row, size_t r)
{
    const double gap = lines.gaps[r - 1];
    const double pitch = lines.pitches[r - 1];
    const double reach = f.settings.sameLeading * f.h;
    const bool seen = std::any_of(runOns.begin(), runOns.end(), [&](size_t k) {
        return k != r && (gap <= lines.gaps[k - 1] + reach || pitch <= lines.pitches[k - 1] + reach);
    });
    return spacing.stubbed && pitch <= f.settings.lineStepShare * spacing.rowStep && seen &&
           wrapsEveryCell(f, row, f.rows[r - 1], f.rows[r]);
}

}  // namespace

int WrappedLines::join(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                       const std::vector<double>& separators, const Settings& settings,
                       const std::vector<double>& firstWords)
{
    if (rows.size() < 3 || !(h > 0))
        return 0;
    const Lines lines = linesOf(segs, rows);
    const auto& [extents, gaps, pitches, tableLeft] = lines;
    const Spacing spacing = spacingOf(segs, rows, gaps, pitches, tableLeft, h, settings);
    const bool stubbed = spacing.stubbed;
    const double stubMost = spacing.stubMost;
    const std::vector<double> columnStarts = columnStartsOf(segs, rows, h, settings);
    auto heads = [&](const std::vector<size_t>& line) { return headsOf(segs, line, h, columnStarts, settings); };
    // Each cell of the line starts where a phrase of the line above starts, and the line
    // above holds text in more places than this one.
    auto continues = [&](const std::vector<size_t>& above, const std::vector<size_t>& line, double gap) {
        // Few cells wrap: a line with text under most of the row's is a row whose first
        // cell is empty or spans it. A row under such a spanning cell wraps as well.
        const bool underSpan = stubbed && std::none_of(above.begin(), above.end(), [&](size_t k) {
            return segs[k].bbox.x <= tableLeft + settings.stubEdge * h;
        });
        const std::vector<size_t> lineHeads = heads(line);
        if (!underSpan &&
            static_cast<double>(lineHeads.size()) > settings.wrappingShare * static_cast<double>(heads(above).size()))
            return false;
        return std::all_of(lineHeads.begin(), lineHeads.end(), [&](size_t i) {
            return (segs[i].bbox.x > tableLeft + settings.stubEdge * h || gap <= stubMost) &&
                   std::any_of(above.begin(), above.end(),
                               [&](size_t k) { return underPhrase(segs[k].bbox, segs[i].bbox, settings.align * h); });
        });
    };
    auto inCorner = [&](size_t i) { return segs[i].bbox.x <= tableLeft + settings.stubEdge * h; };
    // The corner reaches as far right as the first column's text on rows of several cells:
    // a right-aligned first column starts its shorter texts well inside it.
    const double cornerRight = firstColumnRight(segs, rows, inCorner);
    auto overCorner = [&](size_t i) { return inCorner(i) || segs[i].bbox.x < cornerRight; };
    auto headerRunsOn = [&](const std::vector<size_t>& above, const std::vector<size_t>& line) {
        return headerRunsOnto(segs, above, line, settings.align * h, overCorner);
    };
    const bool stubColumn = std::any_of(rows.begin() + 1, rows.end(), [&](const std::vector<size_t>& row) {
        return std::any_of(row.begin(), row.end(), inCorner);
    });
    const Fit fit{segs, rows, columnStarts, firstWords, h, settings};
    // Where rows gather cells of unlike lengths, a line at a cell's leading runs on its row
    // whatever cells it fills (the first column's text wrapping, or listing several values).
    const auto [ragged, raggedUnderStep] = raggednessOf(fit, spacing, lines, separators);
    const std::vector<size_t> runOns = runOnLines(fit, lines, spacing);
    std::vector<std::vector<size_t>> joined{rows.front()};
    RowSoFar gathered;
    addLine(fit, gathered, rows.front(), true);
    // The row's first line: every line it wraps to starts under one of its phrases.
    const std::vector<size_t>* above = &rows.front();
    int count = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        const bool parted = std::any_of(separators.begin(), separators.end(), [&](double y) {
            return y > extents[r - 1].top && y < extents[r].bottom;
        });
        // A header's lines stand at the line spacing whatever blanks part the body's rows.
        const bool header = joined.size() == 1 && stubColumn && gaps[r - 1] <= settings.headerLineGap * h &&
                            headerRunsOn(rows[r - 1], rows[r]);
        const bool labelled = stubColumn && std::none_of(rows[r].begin(), rows[r].end(), inCorner) &&
                              std::any_of(above->begin(), above->end(), inCorner) &&
                              gaps[r - 1] <= spacing.labelledMost &&
                              underLongText(segs, *above, rows[r], h, columnStarts, settings);
        // A line a full row's step under the one above is a row, however close the boxes.
        const bool rowStep = pitches[r - 1] >= settings.rowStepShare * spacing.rowStep;
        const bool leading = !rowStep && spacing.leadingMost && gaps[r - 1] <= *spacing.leadingMost;
        // A line wrapping every cell of the row is read so only where many rows stand apart.
        const bool rowLeading = atRowLeading(spacing, gaps[r - 1], pitches[r - 1]);
        const bool wrapped = !rowStep && spacing.wrapMost > 0 && gaps[r - 1] <= spacing.wrapMost && pitches[r - 1] < spacing.tableStep &&
                             (wrapsCells(fit, joined.back(), gathered.starts.size(), rows[r], extents[r - 1].top,
                                         rowLeading) ||
                              (gathered.lines == 1 && wrapsInto(fit, rows[r - 1], rows[r])));
        const bool beside = besideAbove(segs, rows[r - 1], rows[r], gaps[r - 1], h, settings);
        const bool lineStep = spacing.lineStepMost && pitches[r - 1] <= *spacing.lineStepMost &&
                              underRowStep(fit, joined.back(), gathered.starts.size(), rows[r - 1], rows[r],
                                           raggedUnderStep);
        if (!parted && (header || wrapped || beside || lineStep ||
                        wrapsEveryCellOnce(fit, lines, spacing, runOns, joined.back(), r) ||
                        (leading && (atLeading(fit, joined.back(), rows[r], inCorner) || (ragged && rowLeading))) ||
                        (((gaps[r - 1] <= spacing.most && !rowStep) || labelled) &&
                         continues(*above, rows[r], gaps[r - 1])))) {
            joined.back().insert(joined.back().end(), rows[r].begin(), rows[r].end());
            addLine(fit, gathered, rows[r], false);
            ++count;
        } else {
            joined.push_back(rows[r]);
            addLine(fit, gathered, rows[r], true);
            above = &rows[r];
        }
    }
    rows = std::move(joined);
    return count;
}

int WrappedLines::join(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                       const std::vector<double>& separators)
{
    return join(segs, rows, h, separators, Settings{});
}

}  // namespace VozudOzev
