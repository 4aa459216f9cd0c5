#include "VozudOzev/TextGrid/Stages/TablePasses.hpp"
#include "VozudOzev/TextGrid/Chrome/BarGround.hpp"
#include "VozudOzev/TextGrid/Chrome/ScreenChrome.hpp"
#include "VozudOzev/TextGrid/Grid/AttachedColumns.hpp"
#include "VozudOzev/TextGrid/Grid/CentredSpans.hpp"
#include "VozudOzev/TextGrid/Grid/ColumnPlacement.hpp"
#include "VozudOzev/TextGrid/Grid/ColumnSpans.hpp"
#include "VozudOzev/TextGrid/Grid/GroupRules.hpp"
#include "VozudOzev/TextGrid/Grid/HeaderSpans.hpp"
#include "VozudOzev/TextGrid/Grid/PhraseColumns.hpp"
#include "VozudOzev/TextGrid/Grid/RowSpans.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"
#include "VozudOzev/TextGrid/Grid/WideNumbers.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Words/DashLookalikes.hpp"
#include "VozudOzev/TextGrid/Words/LoneDashAgreement.hpp"
#include "VozudOzev/TextGrid/Words/MinusSigns.hpp"
#include "VozudOzev/TextGrid/Words/TextChanges.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace VozudOzev {

namespace {

using Band = TextGridEngine::Band;

struct Placed {
    int row = 0;
    int c0 = 0;
    int c1 = 0;
    TextSegment seg;
};

// One cell of the phrases anchored at one row and column, in reading order (lines apart
// by more than lineGap text heights, h).
Cell cellOf(std::pair<int, int> anchor, std::vector<const Placed*>& group, double h, double lineGap)
{
    // Reading order: by line, then left to right. Not a strict weak order, hence by insertion.
    for (size_t i = 1; i < group.size(); ++i)
        for (size_t j = i; j > 0; --j) {
            const TextSegment& a = group[j]->seg;
            const TextSegment& b = group[j - 1]->seg;
            const double dy = a.bbox.midY() - b.bbox.midY();
            if (!(std::abs(dy) > lineGap * h ? dy < 0 : a.bbox.x < b.bbox.x))
                break;
            std::swap(group[j], group[j - 1]);
        }
    Cell cell;
    cell.row = anchor.first;
    cell.col = anchor.second;
    int c1 = anchor.second;
    double confidence = 1;
    BBox box = group.front()->seg.bbox;
    for (const Placed* p : group) {
        if (!cell.text.empty())
            cell.text += ' ';
        cell.text += p->seg.text;
        c1 = std::max(c1, p->c1);
        confidence = std::min(confidence, p->seg.confidence);
        box = box.unite(p->seg.bbox);
    }
    cell.colSpan = c1 - cell.col + 1;
    cell.confidence = confidence;
    cell.bbox = box;
    return cell;
}

struct PlaceText {
    double minRows = 2;      // a table has this many rows ...
    double minColumns = 2;   // ... and columns at least
    double phraseGap = 1.8;  // pitches: in monospace text a word closer to its neighbour goes where it goes
    // Text heights: elsewhere a phrase over no column's text (a header's words parted at a wider
    // space, code in it) closer to its neighbour goes where that goes; column gaps are wider.
    double strayGap = 1.0;
    double lineGap = 0.5;    // text heights: a cell's phrases apart by more stand on lines of their own

    static auto fields()
    {
        return std::to_array<PassField<PlaceText>>({{"minRows", &PlaceText::minRows},
                                                    {"minColumns", &PlaceText::minColumns},
                                                    {"phraseGap", &PlaceText::phraseGap},
                                                    {"strayGap", &PlaceText::strayGap},
                                                    {"lineGap", &PlaceText::lineGap}});
    }
};

// Each phrase placed in the columns its ends fall in and whose text it stands over;
// phrases sharing a row and first column make one cell. In monospace text a word one
// space from its neighbour goes where the neighbour goes; elsewhere a phrase over no column's
// text goes with a neighbour closer than a column gap.
void placeText(const PlaceText& p, ScreenPage&, Layout& L, PassReport& r)
{
    const std::vector<Band>& columns = L.columns;
    if (static_cast<double>(columns.size()) < p.minColumns || static_cast<double>(L.rows.size()) < p.minRows) {
        r.notes.push_back("no table: " + std::to_string(L.rows.size()) + " rows, " + std::to_string(columns.size()) +
                          " columns");
        L.stopped = true;
        return;
    }
    const std::vector<TextGridEngine::Row>& segmentRows = segmentRowsOf(L);
    std::vector<Placed> placed;
    const std::vector<std::optional<Band>> text = ColumnPlacement::textOf(segmentRows, columns, L.minColumnGap);
    const double phraseGap = L.pitch ? p.phraseGap * *L.pitch : p.strayGap * L.h;
    ColumnPlacement::Moves moves;
    for (size_t row = 0; row < segmentRows.size(); ++row) {
        const std::vector<ColumnPlacement::Span> spans =
            ColumnPlacement::spansOf(segmentRows[row], columns, text, L.h, phraseGap, moves);
        for (size_t i = 0; i < spans.size(); ++i)
            placed.push_back({static_cast<int>(row), spans[i].first, spans[i].second, segmentRows[row][i]});
    }
    if (moves.narrowed > 0)
        r.notes.push_back(std::to_string(moves.narrowed) + " phrases kept to the columns whose text they stand over");
    if (moves.strays > 0)
        r.notes.push_back(std::to_string(moves.strays) + " words between columns kept with the phrase beside them");
    Table table;
    table.rows = static_cast<int>(segmentRows.size());
    table.cols = static_cast<int>(columns.size());
    table.bbox = L.extent;
    std::map<std::pair<int, int>, std::vector<const Placed*>> groups;
    for (const Placed& pl : placed)
        groups[{pl.row, pl.c0}].push_back(&pl);
    for (auto& [anchor, group] : groups)
        table.cells.push_back(cellOf(anchor, group, L.h, p.lineGap));
    r.changed = static_cast<int>(table.cells.size());
    L.table = std::move(table);
}

void rowSpans(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    // Column lines enclose the cells whether they run the table's height or stop where boxes
    // set apart end (separated borders).
    const bool grid = !L.rules.vertical.empty() || L.partial > 0;
    if ((r.changed = RowSpans::apply(*L.table, L.columns, L.horizontal, page.image, L.h, grid)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " cells span the rows their column's rule leaves open");
}

void columnSpans(const ColumnSpans::Params& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    r.changed = ColumnSpans::apply(*L.table, L.columns, L.rules.vertical, page.grey, page.image.width,
                                   page.image.height, L.h, p);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " cells span the columns whose rule stops at their text");
}

void centredSpans(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    if ((r.changed = CentredSpans::apply(*L.table)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " cells centred between rows span the rows around them");
}

struct HeaderSpansPass {
    // Of the table's width a rule under the header runs over, at least; a group label's short
    // rule between the header's rows runs over its columns only.
    double acrossShare = 0.9;
    double reach = 2;  // pixels above and below the rule's middle its ink is looked for

    static auto fields()
    {
        return std::to_array<PassField<HeaderSpansPass>>(
            {{"acrossShare", &HeaderSpansPass::acrossShare}, {"reach", &HeaderSpansPass::reach}});
    }
};

// The one ruling line across the table with text of it above and below: the rule under the
// header of a table ruled only there and round it (none where rules part the body's rows).
std::optional<double> headerRuleOf(const Layout& L, const Image& image, const HeaderSpansPass& p)
{
    const BBox extent = *L.table->bbox;
    std::optional<double> out;
    for (double y : L.rules.horizontal) {
        const auto aboveIt = [&](const Cell& c) { return c.bbox && c.bbox->maxY() < y; };
        const auto belowIt = [&](const Cell& c) { return c.bbox && c.bbox->y > y; };
        if (!std::any_of(L.table->cells.begin(), L.table->cells.end(), aboveIt) ||
            !std::any_of(L.table->cells.begin(), L.table->cells.end(), belowIt))
            continue;
        if (RowSpans::ruleRuns(image, extent, y - p.reach, y + p.reach, p.acrossShare * extent.w).empty())
            continue;
        if (out)
            return std::nullopt;
        out = y;
    }
    return out;
}

void headerSpans(const HeaderSpansPass& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table || !L.table->bbox)
        return;
    const std::optional<double> rule = headerRuleOf(L, page.image, p);
    if (rule && (r.changed = HeaderSpans::apply(*L.table, *rule)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " labels in a header's last row, empty above, span the header");
}

void groupRules(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    if ((r.changed = GroupRules::apply(*L.table, L.columns, page.image, L.h)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " group labels span the columns their short rule runs over");
}

struct JoinAttachedColumns {
    double reach = 1.8;  // pitches: a column this close behind the one before only trails it

    static auto fields() { return std::to_array<PassField<JoinAttachedColumns>>({{"reach", &JoinAttachedColumns::reach}}); }
};

void joinAttachedColumns(const JoinAttachedColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table || !L.pitch)
        return;
    if ((r.changed = AttachedColumns::join(*L.table, p.reach * *L.pitch)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " columns that only trail the one before them joined to it");
}

// A phrase with wide word spaces, cut into columns that hold text in its row alone.
void joinPhraseColumns(const PhraseColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    std::vector<BBox> words;
    for (const OCRLine& line : textOf(L))
        for (const OCRWord& w : line.words)
            words.push_back(w.bbox);
    if ((r.changed = PhraseColumns::join(*L.table, L.vertical, words, L.h, p)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " columns holding the rest of one row's phrase joined to it");
}

struct DropScreenChrome {
    double minRows = 2;  // a table keeps this many rows ...
    double minColumns = 1; // ... and columns once the chrome is out
    double sameGrey = 3;   // grey levels apart a bar's ground may stand from the cells' and be theirs

    static auto fields()
    {
        return std::to_array<PassField<DropScreenChrome>>({{"minRows", &DropScreenChrome::minRows},
                                                           {"minColumns", &DropScreenChrome::minColumns},
                                                           {"sameGrey", &DropScreenChrome::sameGrey}});
    }
};

void dropScreenChrome(const DropScreenChrome& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    // Letters and row numbers in boxed cells are the table's own header, as drawn.
    if (L.boxed)
        return;
    const size_t before = L.table->cells.size();
    const BarGround::Params ground{static_cast<int>(p.sameGrey)};
    const Table& table = *L.table;
    std::vector<BBox> kept;
    ScreenChrome::remove(
        *L.table, r.notes, L.sheetFrame, !L.vertical.empty(),
        [&](bool firstRow) {
            return BarGround::apart(page.grey, page.image.width, page.image.height, table, firstRow, ground);
        },
        &kept);
    for (const BBox& b : kept) {
        L.changed.push_back(b);
        r.where.push_back(b);
    }
    r.changed = static_cast<int>(before) - static_cast<int>(L.table->cells.size());
    if (L.table->rows < p.minRows || L.table->cols < p.minColumns) {
        r.notes.push_back("no table once the screen chrome is out");
        L.table.reset();
        L.stopped = true;
    }
}

void restoreDashes(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    L.beforeRewrites = L.table;
    if ((r.changed = DashLookalikes::restore(*L.table, page.image, L.h)) > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " dashes read as \"_\", \"=\" or another small mark given back as the dash their ink shows");
}

// Lone dashes drawn with bars as long read as most of them were (flagChanges flags them).
void agreeLoneDashes(const LoneDashAgreement::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    if (!L.beforeRewrites)
        L.beforeRewrites = L.table;
    if ((r.changed = LoneDashAgreement::agree(*L.table, page.image, L.h, p)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " lone dashes read as most dashes drawn as long were");
}

void restoreMinusSigns(const MinusSigns::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    if (!L.beforeRewrites)
        L.beforeRewrites = L.table;
    if ((r.changed = MinusSigns::restore(*L.table, page.image, p)) > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " hyphens before numbers drawn as wide as a minus read as the minus sign");
}

// A number whose cell holds room for another digit is doubtful: its text stands as read.
void flagWideNumbers(const WideNumbers::Tuning& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    std::vector<BBox> wide = WideNumbers::find(*L.table, p);
    if ((r.changed = static_cast<int>(wide.size())) > 0)
        r.notes.push_back(std::to_string(r.changed) + " numbers flagged whose cells are wider than their digits");
    L.changed.insert(L.changed.end(), wide.begin(), wide.end());
    r.where = std::move(wide);
}

// The cells whose text a pass changed keep a confidence low enough to be flagged: those over
// the places the passes on the reading changed, and those the passes on the grid rewrote.
void flagChanges(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    Table& table = *L.table;
    const Table& before = L.beforeRewrites ? *L.beforeRewrites : table;
    std::vector<BBox> changed = L.changed;
    for (const Cell& cell : table.cells)
        if (cell.bbox && std::none_of(before.cells.begin(), before.cells.end(), [&](const Cell& c) {
                return c.row == cell.row && c.col == cell.col && c.text == cell.text;
            }))
            changed.push_back(*cell.bbox);
    if ((r.changed = TextChanges::flag(table, changed)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " cells flagged where passes took out, put in or rewrote characters");
    r.where = std::move(changed);
}

}  // namespace


std::vector<ScreenPass<Layout>> tablePasses()
{
    using P = ScreenPass<Layout>;
    return {
        P("placeText", &placeText),
        P("rowSpans", &rowSpans),
        P("columnSpans", &columnSpans),
        P("centredSpans", &centredSpans),
        P("headerSpans", &headerSpans),
        P("groupRules", &groupRules),
        P("joinAttachedColumns", &joinAttachedColumns),
        P("joinPhraseColumns", &joinPhraseColumns),
        P("dropScreenChrome", &dropScreenChrome),
        P("restoreDashes", &restoreDashes),
        P("agreeLoneDashes", &agreeLoneDashes),
        P("restoreMinusSigns", &restoreMinusSigns),
        P("flagWideNumbers", &flagWideNumbers),
        P("flagChanges", &flagChanges),
    };
}

}  // namespace VozudOzev
