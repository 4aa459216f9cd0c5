#include "VozudOzev/TextGrid/Stages/RowPasses.hpp"
#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/TextGrid/Grid/BandedRows.hpp"
#include "VozudOzev/TextGrid/Grid/CellTopRows.hpp"
#include "VozudOzev/TextGrid/Grid/RowSpans.hpp"
#include "VozudOzev/TextGrid/Grid/StackedRows.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"
#include "VozudOzev/TextGrid/Grid/WrappedLines.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace VozudOzev {

namespace {

using Band = TextGridEngine::Band;

std::vector<Band> rowBands(const Layout& L)
{
    return TextGridEngine::bandsOf(L.horizontal, L.extent.y - L.h, L.extent.maxY() + L.h);
}

// The band between horizontal separators that holds the phrase's middle, or -1.
int bandOf(const std::vector<Band>& bands, const TextSegment& s)
{
    const double cy = s.bbox.midY();
    for (size_t b = 0; b < bands.size(); ++b)
        if (bands[b].lo <= cy && cy < bands[b].hi)
            return static_cast<int>(b);
    return -1;
}

// Above the first or below the last horizontal separator (or there are none).
bool outsideSeparators(const Layout& L, const std::vector<size_t>& row)
{
    const double cy = L.segs[row.front()].bbox.midY();
    return L.horizontal.empty() || cy < L.horizontal.front() || cy > L.horizontal.back();
}

// The text rows, never reaching across a horizontal separator.
void clusterRows(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    const std::vector<Band> bands = rowBands(L);
    RowIndices rows;
    for (const std::vector<size_t>& row : TextGridEngine::clusterRowIndices(L.segs, L.h)) {
        std::map<int, std::vector<size_t>> split;
        for (size_t i : row)
            split[bandOf(bands, L.segs[i])].push_back(i);
        for (auto& [band, part] : split)
            rows.push_back(std::move(part));
    }
    L.rows = std::move(rows);
    r.changed = static_cast<int>(L.rows.size());
}

// The row's segments left to right, when they read as one phrase: apart by no more than a
// word space (wordSpace of their own size), a title's being wider than the table's (column
// separators cut a caption running over them).
std::optional<BBox> phraseOf(const Layout& L, const std::vector<size_t>& row, double wordSpace)
{
    std::vector<BBox> boxes;
    for (size_t i : row)
        boxes.push_back(L.segs[i].bbox);
    std::sort(boxes.begin(), boxes.end(), [](const BBox& a, const BBox& b) { return a.x < b.x; });
    BBox joined = boxes.front();
    for (size_t k = 1; k < boxes.size(); ++k) {
        if (boxes[k].x - joined.maxX() > wordSpace * std::max({L.h, joined.h, boxes[k].h}))
            return std::nullopt;
        joined = joined.unite(boxes[k]);
    }
    return joined;
}

struct DropTitle {
    double wordSpace = 0.6;    // of the phrase's height: words closer are one phrase
    double maxLines = 2;       // a title's lines, at most
    double minRowsBelow = 2;   // rows of two phrases or more under it, at least
    double edgeReach = 1.5;    // text heights from the table's left edge a title starts
    double alignReach = 0.3;   // text heights from a column's start a header label starts

    static auto fields()
    {
        return std::to_array<PassField<DropTitle>>({{"wordSpace", &DropTitle::wordSpace},
                                                    {"maxLines", &DropTitle::maxLines},
                                                    {"minRowsBelow", &DropTitle::minRowsBelow},
                                                    {"edgeReach", &DropTitle::edgeReach},
                                                    {"alignReach", &DropTitle::alignReach}});
    }
};

// Whether the phrase is the header of the columns under it though its labels stand a word
// space apart: it reaches over the start of every column (xs, the first aside), a word of it
// starts at each, and no word runs across one. A title runs on over some columns regardless,
// or stops short of the last.
bool labelsOverColumns(const DropTitle& p, Layout& L, const BBox& phrase, const std::vector<double>& xs)
{
    if (xs.size() < 2 || xs.back() >= phrase.maxX())
        return false;
    std::vector<BBox> words;
    for (const OCRLine& line : textOf(L))
        for (const OCRWord& w : line.words)
            if (phrase.contains(w.bbox.midX(), w.bbox.midY()))
                words.push_back(w.bbox);
    const double reach = p.alignReach * L.h;
    for (size_t k = 1; k < xs.size(); ++k) {
        for (const BBox& w : words)
            if (w.x < xs[k] - reach && w.maxX() > xs[k] + reach)
                return false;
        if (std::none_of(words.begin(), words.end(), [&](const BBox& w) { return std::abs(w.x - xs[k]) <= reach; }))
            return false;
    }
    return true;
}

// With no row separators, a title is a phrase at the table's left edge running on over the
// start of the second column of the rows under it: no row of the grid.
void dropTitle(const DropTitle& p, ScreenPage&, Layout& L, PassReport& r)
{
    RowIndices& rows = L.rows;
    if (L.horizontal.size() >= 2)
        return;
    size_t top = 0;
    while (top < rows.size() && phraseOf(L, rows[top], p.wordSpace))
        ++top;
    const size_t below = static_cast<size_t>(std::count_if(
        rows.begin() + static_cast<std::ptrdiff_t>(top), rows.end(), [](const auto& row) { return row.size() >= 2; }));
    if (top == 0 || static_cast<double>(top) > p.maxLines || top == rows.size() ||
        static_cast<double>(below) < p.minRowsBelow)
        return;
    std::vector<double> xs;
    for (size_t i : rows[top])
        xs.push_back(L.segs[i].bbox.x);
    std::sort(xs.begin(), xs.end());
    if (xs.size() < 2)
        return;
    for (size_t k = 0; k < top; ++k) {
        const BBox title = *phraseOf(L, rows[k], p.wordSpace);
        if (std::abs(title.x - xs[0]) > p.edgeReach * L.h || title.maxX() <= xs[1] ||
            labelsOverColumns(p, L, title, xs))
            return;
    }
    r.changed = static_cast<int>(top);
    r.notes.push_back("title above the table left out: " + std::to_string(top) + " lines");
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(top));
}

struct DropCaptionAndNotes {
    double wordSpace = 0.6;     // of the phrase's height: words closer are one phrase
    double edgeReach = 1.5;     // text heights from the table's left edge a caption starts
    double minRowsInside = 2;   // rows of several phrases between the separators, at least
    double setOut = 0.5;        // text heights left of the table's edge a note set out of it starts
    double frameRules = 2;      // column rules a frame has, at least
    double ruleContrast = 10;   // grey levels a rule stands out from the pixels beside it
    double ruleShare = 0.8;     // of a line's height a rule running beside it covers

    static auto fields()
    {
        return std::to_array<PassField<DropCaptionAndNotes>>({{"wordSpace", &DropCaptionAndNotes::wordSpace},
                                                              {"edgeReach", &DropCaptionAndNotes::edgeReach},
                                                              {"minRowsInside", &DropCaptionAndNotes::minRowsInside},
                                                              {"setOut", &DropCaptionAndNotes::setOut},
                                                              {"frameRules", &DropCaptionAndNotes::frameRules},
                                                              {"ruleContrast", &DropCaptionAndNotes::ruleContrast},
                                                              {"ruleShare", &DropCaptionAndNotes::ruleShare}});
    }
};

// Whether a column rule runs down beside a row: at its x, over most of the row's height,
// pixels standing out from those on both sides.
bool ruleBeside(const DropCaptionAndNotes& p, const ScreenPage& page, double x, double top, double bottom)
{
    const int W = page.image.width;
    const int H = page.image.height;
    const int y0 = std::clamp(static_cast<int>(std::floor(top)), 0, H - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(bottom)), 0, H - 1);
    const int cx = static_cast<int>(std::lround(x));
    if (cx < 3 || cx >= W - 3 || y1 < y0 || page.grey.size() < static_cast<size_t>(W) * H)
        return false;
    int drawn = 0;
    for (int y = y0; y <= y1; ++y) {
        bool stands = false;
        for (int dx = -1; dx <= 1 && !stands; ++dx) {
            const size_t i = static_cast<size_t>(y) * W + cx + dx;
            const int g = page.grey[i];
            stands = std::abs(g - page.grey[i - 2]) >= p.ruleContrast && std::abs(g - page.grey[i + 2]) >= p.ruleContrast;
        }
        drawn += stands ? 1 : 0;
    }
    return drawn >= p.ruleShare * (y1 - y0 + 1);
}

// Whether a row outside the row rules lies outside the table's frame too: the table draws
// column rules, and none of them runs on beside the row (a caption over a framed table, a
// legend under it).
bool outsideFrame(const DropCaptionAndNotes& p, const ScreenPage& page, const Layout& L, const std::vector<size_t>& row)
{
    if (static_cast<double>(L.rules.vertical.size()) < p.frameRules)
        return false;
    double top = std::numeric_limits<double>::infinity();
    double bottom = -top;
    for (size_t i : row) {
        top = std::min(top, L.segs[i].bbox.y);
        bottom = std::max(bottom, L.segs[i].bbox.maxY());
    }
    return std::none_of(L.rules.vertical.begin(), L.rules.vertical.end(),
                        [&](double x) { return ruleBeside(p, page, x, top, bottom); });
}

// Outside the outermost separators nothing encloses a row: a caption above them and notes
// under them are single phrases at the table's left edge, or lines no column rule of a
// framed table runs beside, while the rows between them hold several.
void dropCaptionAndNotes(const DropCaptionAndNotes& p, ScreenPage& page, Layout& L, PassReport& r)
{
    RowIndices& rows = L.rows;
    if (L.horizontal.size() < 2)
        return;
    const std::vector<TextSegment>& segs = L.segs;
    double left = std::numeric_limits<double>::infinity();
    int inside = 0;
    // The table's left edge is that of every row of several phrases: a header above the
    // first rule starts where a caption does, while the rows under it may start further in
    // (right-aligned numbers).
    // The left edge of the rows down to the last separator: a note under it may hold
    // phrases apart ("Source:", a blank, its text).
    double ruledLeft = std::numeric_limits<double>::infinity();
    for (const std::vector<size_t>& row : rows)
        if (row.size() >= 2) {
            inside += outsideSeparators(L, row) ? 0 : 1;
            for (size_t i : row) {
                left = std::min(left, segs[i].bbox.x);
                if (segs[row.front()].bbox.midY() <= L.horizontal.back())
                    ruledLeft = std::min(ruledLeft, segs[i].bbox.x);
            }
        }
    // A line set out left of every row of the table is a note too.
    auto lone = [&](const std::vector<size_t>& row) {
        if (!outsideSeparators(L, row))
            return false;
        double start = std::numeric_limits<double>::infinity();
        for (size_t i : row)
            start = std::min(start, segs[i].bbox.x);
        return (phraseOf(L, row, p.wordSpace) && std::abs(phraseOf(L, row, p.wordSpace)->x - left) <= p.edgeReach * L.h) ||
               start < ruledLeft - p.setOut * L.h || outsideFrame(p, page, L, row);
    };
    const bool enclosed = inside >= p.minRowsInside;
    size_t top = 0;
    while (enclosed && top < rows.size() && lone(rows[top]) && segs[rows[top].front()].bbox.midY() < L.horizontal.front())
        ++top;
    size_t bottom = rows.size();
    while (enclosed && bottom > top && lone(rows[bottom - 1]) &&
           segs[rows[bottom - 1].front()].bbox.midY() > L.horizontal.back())
        --bottom;
    if (top > 0 || bottom < rows.size()) {
        r.changed = static_cast<int>(top + rows.size() - bottom);
        r.notes.push_back("caption and notes outside the table left out: " + std::to_string(top) + " lines above, " +
                          std::to_string(rows.size() - bottom) + " below");
        rows = RowIndices(rows.begin() + static_cast<std::ptrdiff_t>(top),
                          rows.begin() + static_cast<std::ptrdiff_t>(bottom));
    }
}

// The column slots between vertical separators that hold the row's text.
std::set<int> slotsOf(const Layout& L, const std::vector<size_t>& row)
{
    std::set<int> slots;
    for (size_t i : row)
        slots.insert(static_cast<int>(
            std::upper_bound(L.vertical.begin(), L.vertical.end(), L.segs[i].bbox.midX()) - L.vertical.begin()));
    return slots;
}

// The bands whose lines read as wrapped cells: some line holds text in fewer column slots
// than the band does (a cell running on under the first line), or every line holds text in
// the one slot while the table's other columns stay empty across the band (a cell of code
// lines beside a cell spanning the rows). Lines filling every slot of their band are rows a
// frame encloses, however close.
std::set<int> wrappingBands(const Layout& L, const RowIndices& rows, const std::vector<Band>& bands)
{
    std::map<int, std::vector<std::set<int>>> slots;
    std::set<int> table;
    for (const std::vector<size_t>& row : rows)
        if (!outsideSeparators(L, row)) {
            const std::set<int> lineSlots = slotsOf(L, row);
            table.insert(lineSlots.begin(), lineSlots.end());
            slots[bandOf(bands, L.segs[row.front()])].push_back(lineSlots);
        }
    std::set<int> out;
    for (const auto& [band, lines] : slots) {
        std::set<int> all;
        for (const std::set<int>& s : lines)
            all.insert(s.begin(), s.end());
        const bool fewer = std::any_of(lines.begin(), lines.end(), [&](const auto& s) { return s.size() < all.size(); });
        const bool oneCell = all.size() == 1 && table.size() > 1;
        if (lines.size() >= 2 && (fewer || oneCell))
            out.insert(band);
    }
    return out;
}

// The bands whose lines stand closer together than tightGap times the padding between the
// band's rules and its first and last lines: a cell's lines, where rows of their own would
// stand apart by the padding above and below each.
std::set<int> tightBands(const Layout& L, const RowIndices& rows, const std::vector<Band>& bands, double tightGap)
{
    struct Lines {
        double top = std::numeric_limits<double>::infinity();
        double bottom = -std::numeric_limits<double>::infinity();
        double widestGap = 0;
        int count = 0;
    };
    std::map<int, Lines> lines;
    for (const std::vector<size_t>& row : rows) {
        if (outsideSeparators(L, row))
            continue;
        double top = std::numeric_limits<double>::infinity();
        double bottom = -std::numeric_limits<double>::infinity();
        for (size_t i : row) {
            top = std::min(top, L.segs[i].bbox.y);
            bottom = std::max(bottom, L.segs[i].bbox.maxY());
        }
        Lines& band = lines[bandOf(bands, L.segs[row.front()])];
        if (band.count > 0)
            band.widestGap = std::max(band.widestGap, top - band.bottom);
        band.top = std::min(band.top, top);
        band.bottom = std::max(band.bottom, bottom);
        ++band.count;
    }
    std::set<int> out;
    for (const auto& [b, band] : lines) {
        if (b < 0 || band.count < 2)
            continue;
        const double padding = std::min(band.top - bands[static_cast<size_t>(b)].lo,
                                        bands[static_cast<size_t>(b)].hi - band.bottom);
        if (band.widestGap < tightGap * padding)
            out.insert(b);
    }
    return out;
}

struct JoinMultiLineRows {
    double minSeparators = 3;  // row separators, at least
    // Most bands hold a single text row: this share of the bands, which are this share of
    // the text rows at least.
    double singleShare = 0.6;
    double bandShare = 0.7;
    // A ruled grid: this many row rules at least, joined into this many bands at least; a
    // cell of more lines than maxLinesPerCell is a body the rules frame.
    double minGridRules = 3;
    double minGridBands = 3;
    double maxLinesPerCell = 8;
    // A band holding at most this share of the table's lines is a cell however many lines
    // it holds (many rows ruled apart, a cell listing many values); a body takes most.
    double cellShare = 0.4;
    // A frame with rules between the columns and under the header alone: the body's lines
    // are one row where they stand closer together than tightGap times the padding between
    // them and the rules round them. Rows of their own stand twice the padding apart; a
    // small capture's cell sets its lines about a padding apart, give or take a pixel.
    double tightGap = 1.5;

    static auto fields()
    {
        return std::to_array<PassField<JoinMultiLineRows>>({{"minSeparators", &JoinMultiLineRows::minSeparators},
                                                            {"singleShare", &JoinMultiLineRows::singleShare},
                                                            {"bandShare", &JoinMultiLineRows::bandShare},
                                                            {"minGridRules", &JoinMultiLineRows::minGridRules},
                                                            {"minGridBands", &JoinMultiLineRows::minGridBands},
                                                            {"maxLinesPerCell", &JoinMultiLineRows::maxLinesPerCell},
                                                            {"cellShare", &JoinMultiLineRows::cellShare},
                                                            {"tightGap", &JoinMultiLineRows::tightGap}});
    }
};

// Ruling lines drawn between columns with text either side, and between rows: minRules or
// more across.
bool ruledGrid(const Layout& L, double minRules)
{
    if (static_cast<double>(L.rules.horizontal.size()) < minRules)
        return false;
    return std::any_of(L.rules.vertical.begin(), L.rules.vertical.end(), [&](double x) {
        const auto left = [&](const TextSegment& s) { return s.bbox.maxX() < x; };
        const auto right = [&](const TextSegment& s) { return s.bbox.x > x; };
        return std::any_of(L.segs.begin(), L.segs.end(), left) && std::any_of(L.segs.begin(), L.segs.end(), right);
    });
}

// Text rows between the same two separators are one row of multi-line cells, when the
// separators mark rows at all: most bands hold a single text row, or rules draw a grid and
// the band's lines wrap.
void joinMultiLineRows(const JoinMultiLineRows& p, ScreenPage&, Layout& L, PassReport& r)
{
    RowIndices& rows = L.rows;
    if (static_cast<double>(L.horizontal.size()) < p.minSeparators)
        return;
    const std::vector<Band> bands = rowBands(L);
    std::map<int, int> textRowsPerBand;
    for (const std::vector<size_t>& row : rows)
        ++textRowsPerBand[bandOf(bands, L.segs[row.front()])];
    int single = 0;
    int most = 0;
    for (const auto& [band, n] : textRowsPerBand) {
        single += n == 1 ? 1 : 0;
        most = std::max(most, n);
    }
    const bool mostlySingle =
        static_cast<double>(single) >= p.singleShare * static_cast<double>(textRowsPerBand.size()) &&
        static_cast<double>(textRowsPerBand.size()) >= p.bandShare * static_cast<double>(rows.size());
    // In a grid of drawn rules every rule parts rows, however many lines its cells wrap to;
    // a band of more lines than a cell holds is a body under a frame.
    // So in a table of boxed cells, whose rules are boxes' sides however few, and no frame.
    const bool grid = L.boxed || (ruledGrid(L, p.minGridRules) &&
                                  static_cast<double>(textRowsPerBand.size()) >= p.minGridBands &&
                                  (most <= p.maxLinesPerCell || most <= p.cellShare * static_cast<double>(rows.size())));
    // Under a frame with rules between the columns and under the header alone, each body
    // line may be a row (a terminal's box, whose lines stand at the character pitch) or a
    // line of one row's cells: the padding round the rules tells.
    const bool headerAndBody = !mostlySingle && !grid && !L.pitch && textRowsPerBand.size() == 2 &&
                               ruledGrid(L, p.minGridRules) && most <= p.maxLinesPerCell;
    if (!((mostlySingle || grid || headerAndBody) && textRowsPerBand.size() >= 2 &&
          textRowsPerBand.size() < rows.size()))
        return;
    const std::set<int> wrapping = mostlySingle ? std::set<int>{}
                                   : headerAndBody ? tightBands(L, rows, bands, p.tightGap)
                                                   : wrappingBands(L, rows, bands);
    RowIndices joined;
    int lastBand = std::numeric_limits<int>::min();
    for (std::vector<size_t>& row : rows) {
        const int band = outsideSeparators(L, row) ? -1 : bandOf(bands, L.segs[row.front()]);
        if (band == lastBand && band >= 0 && (mostlySingle || wrapping.count(band) > 0))
            joined.back().insert(joined.back().end(), row.begin(), row.end());
        else
            joined.push_back(std::move(row));
        lastBand = band;
    }
    if (joined.size() < rows.size()) {
        r.changed = static_cast<int>(rows.size() - joined.size());
        r.notes.push_back("joined " + std::to_string(rows.size() - joined.size()) +
                          " text lines into multi-line cells between separators");
    }
    rows = std::move(joined);
}

struct JoinHeaderBand {
    double maxLines = 3;     // lines between the rule over the table and the rule under its header, at most
    double minBodyRows = 3;  // text rows under the header's rule, at least
    double lineGap = 0.8;    // text heights: the blank between the header's lines, at most,
    double linePitch = 1.9;  // or the step between their middles (a line of no descenders shows a wider blank)

    static auto fields()
    {
        return std::to_array<PassField<JoinHeaderBand>>({{"maxLines", &JoinHeaderBand::maxLines},
                                                         {"minBodyRows", &JoinHeaderBand::minBodyRows},
                                                         {"lineGap", &JoinHeaderBand::lineGap},
                                                         {"linePitch", &JoinHeaderBand::linePitch}});
    }
};

// How many of the first text rows stand between the rule over the table and the next rule,
// each at most maxGap under the one above (or maxPitch between their middles) and no other
// separator between them; 0 where no rule stands over the first row.
size_t headerLines(const Layout& L, double maxGap, double maxPitch)
{
    const auto top = [&](const std::vector<size_t>& row) {
        double y = std::numeric_limits<double>::infinity();
        for (size_t i : row)
            y = std::min(y, L.segs[i].bbox.y);
        return y;
    };
    const auto bottom = [&](const std::vector<size_t>& row) {
        double y = -std::numeric_limits<double>::infinity();
        for (size_t i : row)
            y = std::max(y, L.segs[i].bbox.maxY());
        return y;
    };
    const std::vector<double>& rules = L.rules.horizontal;
    const double first = top(L.rows.front());
    const auto under = std::upper_bound(rules.begin(), rules.end(), first);
    if (under == rules.begin() || under == rules.end())
        return 0;
    size_t n = 1;
    const auto close = [&](size_t k) {
        return top(L.rows[k]) - bottom(L.rows[k - 1]) <= maxGap ||
               (top(L.rows[k]) + bottom(L.rows[k]) - top(L.rows[k - 1]) - bottom(L.rows[k - 1])) / 2 <= maxPitch;
    };
    while (n < L.rows.size() && bottom(L.rows[n]) < *under && close(n))
        ++n;
    const bool parted = std::any_of(L.horizontal.begin(), L.horizontal.end(),
                                    [&](double y) { return y > first && y < bottom(L.rows[n - 1]); });
    return n < L.rows.size() && bottom(L.rows[n]) < *under ? 0 : parted ? 0 : n;
}

// Drawn rules over the table, under its header and under its last row, and none between
// its columns: the header's few lines between the first two, at the line spacing, are one
// row of wrapped labels (set at the foot, or wrapped, beside one another).
void joinHeaderBand(const JoinHeaderBand& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (L.pitch || !L.rules.vertical.empty() || L.rules.horizontal.size() < 3 || L.rows.empty())
        return;
    const size_t n = headerLines(L, p.lineGap * L.h, p.linePitch * L.h);
    if (n < 2 || static_cast<double>(n) > p.maxLines || static_cast<double>(L.rows.size() - n) < p.minBodyRows)
        return;
    for (size_t k = 1; k < n; ++k)
        L.rows.front().insert(L.rows.front().end(), L.rows[k].begin(), L.rows[k].end());
    L.rows.erase(L.rows.begin() + 1, L.rows.begin() + static_cast<std::ptrdiff_t>(n));
    r.changed = static_cast<int>(n - 1);
    r.notes.push_back("the header's " + std::to_string(n) + " lines between the rule over the table and the rule " +
                      "under the header joined into one row");
}

struct JoinBandedRows {
    double minRules = 3;  // ruling lines across the table, at least, for rules to part its rows

    static auto fields() { return std::to_array<PassField<JoinBandedRows>>({{"minRules", &JoinBandedRows::minRules}}); }
};

// Lines between the same two ruling lines run on the row above (BandedRows). Only where
// ruling lines part rows: a widget's shaded bands part its rows by background.
void joinBandedRows(const JoinBandedRows& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (static_cast<double>(L.rules.horizontal.size()) < p.minRules)
        return;
    if ((r.changed = BandedRows::join(L.segs, L.rows, L.h, L.horizontal, ruledGrid(L, p.minRules))) > 0)
        r.notes.push_back(std::to_string(r.changed) + " lines joined to the row above between the same two rules " +
                          "(cells run on, a first cell wrapped, header lines over an empty corner)");
}

// The width of each phrase's first word: the word read where the phrase starts (0 where
// no word does).
std::vector<double> firstWordWidths(const Layout& L)
{
    std::vector<double> out;
    const std::vector<OCRLine>& lines = L.text ? *L.text : L.border.lines;
    for (const TextSegment& s : L.segs) {
        double width = 0;
        for (const OCRLine& line : lines)
            for (const OCRWord& w : line.words)
                if (w.bbox.x == s.bbox.x && w.bbox.midY() >= s.bbox.y && w.bbox.midY() <= s.bbox.maxY())
                    width = w.bbox.w;
        out.push_back(width);
    }
    return out;
}

struct JoinWrappedLines {
    // Lines whose cells' first words would not fit at the end of the cells above: their blank
    // under this share of the row blank (0: none joined so) and this many text heights.
    double wrapGapShare = WrappedLines::Settings{}.wrapGapShare;
    double wrapMostGap = WrappedLines::Settings{}.wrapMostGap;
    // The blanks part into a cell's lines and rows apart where the wider ones are this many
    // times the others (a huge value: never).
    double leadingRatio = WrappedLines::Settings{}.leadingRatio;
    // Lines under this share of the first column's row step run on where their cells stand
    // under the line above's (0: none joined so).
    double lineStepShare = WrappedLines::Settings{}.lineStepShare;

    static auto fields()
    {
        return std::to_array<PassField<JoinWrappedLines>>({{"wrapGapShare", &JoinWrappedLines::wrapGapShare},
                                                           {"wrapMostGap", &JoinWrappedLines::wrapMostGap},
                                                           {"leadingRatio", &JoinWrappedLines::leadingRatio},
                                                           {"lineStepShare", &JoinWrappedLines::lineStepShare}});
    }
};

void joinWrappedLines(const JoinWrappedLines& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (L.pitch)
        return;
    WrappedLines::Settings settings;
    settings.wrapGapShare = p.wrapGapShare;
    settings.wrapMostGap = p.wrapMostGap;
    settings.leadingRatio = p.leadingRatio;
    settings.lineStepShare = p.lineStepShare;
    if ((r.changed = WrappedLines::join(L.segs, L.rows, L.h, L.horizontal, settings, firstWordWidths(L))) > 0)
        r.notes.push_back(std::to_string(r.changed) + " lines holding text only under cells of the line above, close " +
                          "under it, or wrapping onto the line below, joined to that row as wrapped cells");
}

struct SplitStackedRows {
    double align = StackedRows::Settings{}.align;
    double wordSpace = StackedRows::Settings{}.wordSpace;
    double maxParts = static_cast<double>(StackedRows::Settings{}.maxParts);
    double partedShare = StackedRows::Settings{}.partedShare;
    double clearBlank = StackedRows::Settings{}.clearBlank;

    static auto fields()
    {
        return std::to_array<PassField<SplitStackedRows>>({{"align", &SplitStackedRows::align},
                                                           {"wordSpace", &SplitStackedRows::wordSpace},
                                                           {"maxParts", &SplitStackedRows::maxParts},
                                                           {"partedShare", &SplitStackedRows::partedShare},
                                                           {"clearBlank", &SplitStackedRows::clearBlank}});
    }
};

// A header stacking labels in one column parts that column's cells into as many rows
// (StackedRows).
void splitStackedRows(const SplitStackedRows& p, ScreenPage&, Layout& L, PassReport& r)
{
    StackedRows::Settings settings;
    settings.align = p.align;
    settings.wordSpace = p.wordSpace;
    settings.maxParts = static_cast<size_t>(std::max(0.0, p.maxParts));
    settings.partedShare = p.partedShare;
    settings.clearBlank = p.clearBlank;
    if ((r.changed = StackedRows::split(L.segs, L.rows, L.h, L.horizontal, settings)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " rows parted from cells of a column whose header stacks a " +
                          "label for each part");
}

struct CellTopRowsPass {
    double minRules = 3;   // ruling lines across the table, at least: a grid whose rules part the rows
    double minLength = 2;  // text heights: a row rule's run, at least
    double frameReach = 2;  // text heights over and under the text the frame's rules may stand
    double ink = 60;        // greys this far from the background are ink
    double filled = 0.9;    // a pixel row this share ink is a bar or a filled area

    static auto fields()
    {
        return std::to_array<PassField<CellTopRowsPass>>({{"minRules", &CellTopRowsPass::minRules},
                                                          {"minLength", &CellTopRowsPass::minLength},
                                                          {"frameReach", &CellTopRowsPass::frameReach},
                                                          {"ink", &CellTopRowsPass::ink},
                                                          {"filled", &CellTopRowsPass::filled}});
    }
};

// Whether some pixel row between y0 and y1 differs from the phrase's background over filled
// of its width (a bar, a filled cell's edge): by ink on the grey scale.
bool filledRow(const ScreenPage& page, const BBox& phrase, double y0, double y1, double ink, double filled)
{
    const int W = page.image.width;
    const int H = page.image.height;
    const int from = std::clamp(static_cast<int>(std::ceil(phrase.x)), 0, W);
    const int to = std::clamp(static_cast<int>(std::floor(phrase.maxX())), 0, W);
    if (to - from < 2 || page.grey.size() < static_cast<size_t>(W) * H)
        return false;
    std::vector<double> inside;
    for (int y = std::clamp(static_cast<int>(phrase.y), 0, H); y < std::clamp(static_cast<int>(phrase.maxY()), 0, H); ++y)
        for (int x = from; x < to; ++x)
            inside.push_back(page.grey[static_cast<size_t>(y) * W + x]);
    if (inside.empty())
        return false;
    const double background = upperMedian(std::move(inside));
    for (int y = std::clamp(static_cast<int>(std::ceil(y0)), 0, H); y < std::clamp(static_cast<int>(y1), 0, H); ++y) {
        int differ = 0;
        for (int x = from; x < to; ++x)
            differ += std::abs(page.grey[static_cast<size_t>(y) * W + x] - background) >= ink ? 1 : 0;
        if (differ >= filled * (to - from))
            return true;
    }
    return false;
}

// In a ruled grid, a cell's text belongs to the row its rules open it in (CellTopRows).
void cellTopRows(const CellTopRowsPass& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!ruledGrid(L, p.minRules))
        return;
    std::vector<CellTopRows::Rule> rules;
    const double margin = p.frameReach * L.h;
    for (const RowSpans::Run& run :
         RowSpans::ruleRuns(page.image, L.extent, L.extent.y - margin, L.extent.maxY() + margin, p.minLength * L.h))
        rules.push_back({run.y, run.x0, run.x1});
    std::vector<double> edges = L.rules.vertical;
    edges.push_back(L.extent.x);
    edges.push_back(L.extent.maxX());
    const auto drawn = [&](const BBox& phrase, double y0, double y1) {
        return filledRow(page, phrase, y0, y1, p.ink, p.filled);
    };
    if ((r.changed = CellTopRows::regroup(L.segs, L.rows, rules, edges, L.h, drawn)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " phrases moved to the first row of the cell their rules " +
                          "draw, or parted from lines a rule parts");
}

}  // namespace


std::vector<ScreenPass<Layout>> rowPasses()
{
    using P = ScreenPass<Layout>;
    return {
        P("clusterRows", &clusterRows),
        P("dropTitle", &dropTitle),
        P("dropCaptionAndNotes", &dropCaptionAndNotes),
        P("joinMultiLineRows", &joinMultiLineRows),
        P("joinBandedRows", &joinBandedRows),
        P("joinHeaderBand", &joinHeaderBand),
        P("joinWrappedLines", &joinWrappedLines),
        P("splitStackedRows", &splitStackedRows),
        P("cellTopRows", &cellTopRows),
    };
}

}  // namespace VozudOzev
