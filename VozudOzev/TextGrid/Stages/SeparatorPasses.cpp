#include "VozudOzev/TextGrid/Stages/SeparatorPasses.hpp"
#include "VozudOzev/Platform/InkMask.hpp"
#include "VozudOzev/TextGrid/Chrome/SheetColumnBar.hpp"
#include "VozudOzev/TextGrid/Grid/RowSpans.hpp"
#include "VozudOzev/TextGrid/Grid/Underlines.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Separators/BackgroundBands.hpp"
#include "VozudOzev/TextGrid/Separators/BorderText.hpp"
#include "VozudOzev/TextGrid/Separators/BoxSides.hpp"
#include "VozudOzev/TextGrid/Separators/BoxedCells.hpp"
#include "VozudOzev/TextGrid/Separators/RuleDetector.hpp"
#include "VozudOzev/TextGrid/Separators/SeparatorPositions.hpp"
#include "VozudOzev/TextGrid/Separators/ShadedRules.hpp"
#include "VozudOzev/TextGrid/Separators/TextBars.hpp"
#include "VozudOzev/TextGrid/Words/DashRows.hpp"
#include "VozudOzev/TextGrid/Words/MarksOnly.hpp"
#include "VozudOzev/TextGrid/Words/StackedStrokes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace VozudOzev {

namespace {

using SeparatorPositions::merged;

// The fields of a base's table followed by a pass's own.
template <class Field, size_t N, size_t M>
std::array<Field, N + M> concatenated(const std::array<Field, N>& a, const std::array<Field, M>& b)
{
    std::array<Field, N + M> all{};
    std::copy(a.begin(), a.end(), all.begin());
    std::copy(b.begin(), b.end(), all.begin() + N);
    return all;
}

// Bars read in the text that stand at one place make a column separator.
struct BarColumns {
    double groupGap = 0.6;      // bars closer than this, in text heights, stand at one place
    double minBars = 2;         // bars at one place to make a separator
    // How far from a bar, in text heights, the words of a phrase around it stand at most (a
    // code font sets "a | b" a whole character apart on either side).
    double phraseReach = 2.0;
    // Of the text lines from a bar column's first bar to its last, the share that shows a bar
    // in a box table (every line but its rules).
    double boxLineShare = 0.8;
    double lineGap = 0.5;    // line middles apart by more than this, in text heights, are lines of their own
    double lineReach = 0.25; // how far past the first and last bar, in text heights, lines are counted

    static auto fields()
    {
        return std::to_array<PassField<BarColumns>>({{"groupGap", &BarColumns::groupGap},
                                                     {"minBars", &BarColumns::minBars},
                                                     {"phraseReach", &BarColumns::phraseReach},
                                                     {"boxLineShare", &BarColumns::boxLineShare},
                                                     {"lineGap", &BarColumns::lineGap},
                                                     {"lineReach", &BarColumns::lineReach}});
    }
};

// How many text lines have their middle between top and bottom: middles apart by more than
// lineGap text heights are lines of their own.
size_t linesBetween(const std::vector<OCRLine>& lines, double top, double bottom, double h, double lineGap)
{
    std::vector<double> middles;
    for (const OCRLine& line : lines)
        if (line.bbox.midY() >= top && line.bbox.midY() <= bottom)
            middles.push_back(line.bbox.midY());
    std::sort(middles.begin(), middles.end());
    size_t count = 0;
    for (size_t i = 0; i < middles.size(); ++i)
        count += i == 0 || middles[i] - middles[i - 1] > lineGap * h ? 1 : 0;
    return count;
}

// Bars read at one place on at least two lines, one separator per place, unless half of
// them stand inside phrases on a few of the lines only ("a | b" in a table of operators;
// a box table's bars stand on nearly every line). text holds the lines the bars were taken
// out of.
std::vector<double> barColumns(const std::vector<BorderText::Mark>& marks, const std::vector<OCRLine>& text,
                               double h, const BarColumns& p)
{
    const double gap = p.groupGap * h;
    std::vector<BorderText::Mark> sorted = marks;
    std::sort(sorted.begin(), sorted.end(),
              [](const BorderText::Mark& a, const BorderText::Mark& b) { return a.x < b.x; });
    std::vector<double> out;
    size_t i = 0;
    while (i < sorted.size()) {
        size_t j = i + 1;
        while (j < sorted.size() && sorted[j].x - sorted[j - 1].x <= gap)
            ++j;
        double sum = 0;
        int phrased = 0;
        std::vector<double> middles;
        for (size_t k = i; k < j; ++k) {
            sum += sorted[k].x;
            phrased += BorderText::insidePhrase(sorted[k], text, p.phraseReach * h) ? 1 : 0;
            middles.push_back(0.5 * (sorted[k].top + sorted[k].bottom));
        }
        std::sort(middles.begin(), middles.end());
        size_t barred = 0;
        for (size_t k = 0; k < middles.size(); ++k)
            barred += k == 0 || middles[k] - middles[k - 1] > p.lineGap * h ? 1 : 0;
        const double lines = static_cast<double>(
            linesBetween(text, middles.front() - p.lineReach * h, middles.back() + p.lineReach * h, h, p.lineGap));
        const bool inText =
            2 * phrased >= static_cast<int>(j - i) && static_cast<double>(barred) < p.boxLineShare * lines;
        if (static_cast<double>(j - i) >= p.minBars && !inText)
            out.push_back(sum / static_cast<double>(j - i));
        i = j;
    }
    return out;
}

// Thin vertical lines: pixels that differ from both neighbours two pixels away while those
// agree, so that bars, bands and the edges of filled areas are not lines.
struct ThinLineRule {
    double lineContrast = 20;  // grey difference from the nearer neighbour, at least
    // Neighbours agree when they differ by less than the larger of agreeFloor and the
    // nearer difference divided by agreeDivisor (whole greys).
    double agreeFloor = 10;
    double agreeDivisor = 4;
    double runTolerance = 12;  // a run goes on where the line's grey stays this close
    double maxThickness = 2;   // pixels, at most
};

template <class Params>
auto thinLineFields()
{
    return std::to_array<PassField<Params>>({{"lineContrast", &Params::lineContrast},
                                             {"agreeFloor", &Params::agreeFloor},
                                             {"agreeDivisor", &Params::agreeDivisor},
                                             {"runTolerance", &Params::runTolerance},
                                             {"maxThickness", &Params::maxThickness}});
}

// x of thin vertical lines at least minRun tall between x0 and x1.
std::vector<double> thinVerticalLines(const ScreenPage& page, double x0, double x1, double minRun,
                                      const ThinLineRule& rule)
{
    const Image& image = page.image;
    const int W = image.width;
    const int H = image.height;
    if (W < 5 || H < 1 || page.grey.size() < static_cast<size_t>(W) * H || !std::isfinite(x0) ||
        !std::isfinite(x1) || !std::isfinite(minRun))
        return {};
    const std::vector<std::uint8_t>& grey = page.grey;
    const int contrast = static_cast<int>(rule.lineContrast);
    const int agreeFloor = static_cast<int>(rule.agreeFloor);
    const int agreeDivisor = std::max(1, static_cast<int>(rule.agreeDivisor));
    const int tolerance = static_cast<int>(rule.runTolerance);
    const int from = std::clamp(static_cast<int>(x0), 2, W - 2);
    const int to = std::clamp(static_cast<int>(x1) + 1, 2, W - 2);
    std::vector<bool> flags(static_cast<size_t>(W), false);
    for (int x = from; x < to; ++x) {
        int run = 0;
        int best = 0;
        int colour = -1;
        for (int y = 0; y < H; ++y) {
            const size_t i = static_cast<size_t>(y) * W + x;
            const int g = grey[i];
            const int left = grey[i - 2];
            const int right = grey[i + 2];
            // Neighbours agree when they differ far less than either differs from the line
            // (a light fill on one side of a dark line still counts).
            const int nearer = std::min(std::abs(g - left), std::abs(g - right));
            const bool line = std::abs(left - right) < std::max(agreeFloor, nearer / agreeDivisor) && nearer >= contrast;
            // Text drawn close to the line spoils one neighbour: a run goes on where the line
            // keeps its colour and still stands out from one side.
            const bool goesOn = run > 0 && std::abs(g - colour) <= tolerance &&
                                std::max(std::abs(g - left), std::abs(g - right)) >= contrast;
            run = line || goesOn ? run + 1 : 0;
            colour = line ? g : colour;
            best = std::max(best, run);
        }
        flags[static_cast<size_t>(x)] = best >= minRun;
    }
    RuleDetector thin;
    thin.maxThickness = static_cast<int>(rule.maxThickness);
    return thin.groups(flags);
}

// Whether a line at x runs through a word (marks such as "|" aside). A word read against
// the line takes its ink into the box (a row header's bevel glued to its digit): the line
// must run well inside, `inside` text heights (h) from either end.
bool crossesWord(const std::vector<OCRLine>& lines, double x, double h, double inside)
{
    const double margin = std::max(1.0, inside * h);
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            if (w.bbox.x + margin < x && x < w.bbox.maxX() - margin && !marksOnly(w))
                return true;
    return false;
}

struct FindRulingLines {
    // Widgets draw their grid in a light grey, well below the contrast printed rules have.
    double contrast = 10;
    double minCoverage = 0.6;  // of the text's extent a line runs along
    double underlineReach = 0.5;  // text heights: Underlines::Settings::reach
    // Text heights: the blank between two cells' boxes a rule runs over (the boxes' spacing
    // grows with the page's scale; the detector's own pixels stay the floor).
    double bridge = 0.2;

    static auto fields()
    {
        return std::to_array<PassField<FindRulingLines>>({{"contrast", &FindRulingLines::contrast},
                                                          {"minCoverage", &FindRulingLines::minCoverage},
                                                          {"underlineReach", &FindRulingLines::underlineReach},
                                                          {"bridge", &FindRulingLines::bridge}});
    }
};

void findRulingLines(const FindRulingLines& p, ScreenPage& page, Layout& L, PassReport& r)
{
    RuleDetector detector;
    detector.contrast = static_cast<int>(p.contrast);
    detector.bridge = std::max(detector.bridge, static_cast<int>(std::lround(p.bridge * L.h)));
    L.rules = detector.detect(page.grey, page.image.width, page.image.height, L.extent, p.minCoverage);
    // The underlines of a row of links, one cell's beside the next, run nearly across the
    // table: no rule.
    const size_t before = L.rules.horizontal.size();
    std::erase_if(L.rules.horizontal, [&](double y) {
        return Underlines::only(page.image, L.border.lines, L.extent, y, L.h, p.minCoverage * L.extent.w,
                                {.reach = p.underlineReach});
    });
    if (L.rules.horizontal.size() < before)
        r.notes.push_back(std::to_string(before - L.rules.horizontal.size()) + " underlines of links are no rules");
    r.changed = static_cast<int>(L.rules.vertical.size() + L.rules.horizontal.size());
}

// Rows the author typed as runs of em dashes, which the rule finder took for ruling lines:
// read back as the cells' dashes, the rule gone.
void readDashRows(const DashRows::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const std::vector<OCRLine> found = DashRows::read(L.text ? *L.text : L.border.lines, L.rules.horizontal, page.grey,
                                                      page.image.width, page.image.height, L.extent.x,
                                                      L.extent.maxX(), L.h, p);
    if (found.empty())
        return;
    DashRows::insert(L.border.lines, found);
    if (L.text)
        DashRows::insert(*L.text, found);
    for (const OCRLine& l : found) {
        for (const OCRWord& w : l.words)
            L.changed.push_back(w.bbox);
        r.changed += static_cast<int>(l.words.size());
    }
    r.notes.push_back(std::to_string(r.changed) + " runs of dashes alone in a row's band read as the cells' text, no rule");
}

struct BoxSideRules {
    double contrast = 10;      // as FindRulingLines
    double minCoverage = 0.6;  // of the text's extent a line runs along, its breaks bridged
    double bridge = 0.5;       // text heights: a break this short between boxes is bridged
    double sameRule = 0.5;     // text heights from a rule found already
    double wordInside = 0.25;  // text heights inside a word's ends a line crosses it
    double wordSpace = 0.6;    // text heights: words closer either side of a line are one phrase ...
    double ruleRows = 0.9;     // ... unless ink runs down this share of the line's rows in the blank

    static auto fields()
    {
        return std::to_array<PassField<BoxSideRules>>({{"contrast", &BoxSideRules::contrast},
                                                       {"wordSpace", &BoxSideRules::wordSpace},
                                                       {"minCoverage", &BoxSideRules::minCoverage},
                                                       {"bridge", &BoxSideRules::bridge},
                                                       {"sameRule", &BoxSideRules::sameRule},
                                                       {"wordInside", &BoxSideRules::wordInside},
                                                       {"ruleRows", &BoxSideRules::ruleRows}});
    }
};

// Whether x stands between two words of a line closer than wordSpace text heights, or at a
// word's edge next to such a blank: inside one phrase (a letter's stem, the edge of inline
// code's shading), never a cell's side.
bool insideAPhrase(const std::vector<OCRLine>& lines, double x, double h, double wordSpace, const ScreenPage& page,
                   double ruleRows)
{
    // A rule drawn down the blank parts the words however close they stand (a word set hard
    // against its box's side): a word space holds no ink.
    const auto ruleAcross = [&](const OCRLine& line) {
        const InkMask mask = page.inkIn(BBox{x - 1.5, line.bbox.y, 3, line.bbox.h});
        for (int c = 0; c < mask.width; ++c) {
            int inked = 0;
            for (int y = 0; y < mask.height; ++y)
                inked += mask.at(c, y) ? 1 : 0;
            if (mask.height > 0 && inked >= ruleRows * mask.height)
                return true;
        }
        return false;
    };
    for (const OCRLine& line : lines) {
        double before = -std::numeric_limits<double>::infinity();
        double after = std::numeric_limits<double>::infinity();
        for (const OCRWord& w : line.words) {
            if (w.bbox.midX() < x)
                before = std::max(before, w.bbox.maxX());
            else
                after = std::min(after, w.bbox.x);
        }
        if (after - before < wordSpace * h && !ruleAcross(line))
            return true;
    }
    return false;
}

// Cells framed each by a box of their own, boxes set a few pixels apart, draw their column
// rules as sides of boxes broken between rows, whole only where a box spans the rows (a
// description beside several signatures): bridged over those breaks, a side running
// along the text, crossing no word and standing inside no phrase is a column rule. Stacked
// strokes go after this.
void boxSideRules(const BoxSideRules& p, ScreenPage& page, Layout& L, PassReport& r)
{
    // Without a rule found whole, the columns come from the gaps, boxes or not.
    if (L.rules.vertical.empty())
        return;
    RuleDetector detector;
    detector.contrast = static_cast<int>(p.contrast);
    detector.bridge = std::max(detector.bridge, static_cast<int>(std::lround(p.bridge * L.h)));
    const RuleDetector::Rules bridged =
        detector.detect(page.grey, page.image.width, page.image.height, L.extent, p.minCoverage);
    for (double x : bridged.vertical)
        if (std::none_of(L.rules.vertical.begin(), L.rules.vertical.end(),
                         [&](double v) { return std::abs(v - x) < p.sameRule * L.h; }) &&
            !crossesWord(L.border.lines, x, L.h, p.wordInside) && !insideAPhrase(L.border.lines, x, L.h, p.wordSpace, page, p.ruleRows)) {
            L.rules.vertical.insert(std::upper_bound(L.rules.vertical.begin(), L.rules.vertical.end(), x), x);
            ++r.changed;
        }
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column rules drawn as the sides of boxes around each cell");
}

// Rules along shading read with it as one thick bar: against the pixels beside them they
// still stand out.
void shadedRules(const ShadedRules& p, ScreenPage& page, Layout& L, PassReport& r)
{
    for (double x : p.vertical(page.grey, page.image.width, page.image.height, L.extent))
        if (std::none_of(L.rules.vertical.begin(), L.rules.vertical.end(),
                         [&](double v) { return std::abs(v - x) < p.sameRule * L.h; })) {
            L.rules.vertical.insert(std::upper_bound(L.rules.vertical.begin(), L.rules.vertical.end(), x), x);
            ++r.changed;
        }
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column rules along or across shading");
}

struct DropStackedStrokes {
    double minHeight = 0.6;   // of the text's height, a column line runs at least
    double drawnShare = 0.85;  // of its length a column line broken between boxes is ink at least
    double gap = 1;            // text heights: a longer blank ends the stretch of a column line
    double minCrossed = 1;     // words a line runs through before its ink is looked at
    double shadeReach = 1;     // text heights either side of a line its row's shade is taken over

    static auto fields()
    {
        return std::to_array<PassField<DropStackedStrokes>>({{"minHeight", &DropStackedStrokes::minHeight},
                                                             {"drawnShare", &DropStackedStrokes::drawnShare},
                                                             {"gap", &DropStackedStrokes::gap},
                                                             {"minCrossed", &DropStackedStrokes::minCrossed},
                                                             {"shadeReach", &DropStackedStrokes::shadeReach}});
    }
};

void dropStackedStrokes(const DropStackedStrokes& p, ScreenPage& page, Layout& L, PassReport& r)
{
    int strokes = 0;
    L.rules.vertical =
        StackedStrokes::removed(L.rules.vertical, page.image, L.border.lines, p.minHeight * L.extent.h, p.drawnShare,
                                p.gap * L.h, static_cast<int>(std::lround(p.shadeReach * L.h)),
                                static_cast<int>(p.minCrossed), strokes);
    r.changed = strokes;
    if (strokes > 0)
        r.notes.push_back(std::to_string(strokes) + " letter strokes stacked row over row are no column lines");
}

struct ColumnRules {
    double reach = 1;  // text heights past the text's extent a rule still parts its columns

    static auto fields() { return std::to_array<PassField<ColumnRules>>({{"reach", &ColumnRules::reach}}); }
};

// Vertical ruling lines over the text part its columns.
void columnRules(const ColumnRules& p, ScreenPage&, Layout& L, PassReport& r)
{
    for (double x : L.rules.vertical)
        if (x > L.extent.x - p.reach * L.h && x < L.extent.maxX() + p.reach * L.h) {
            L.vertical.push_back(x);
            ++r.changed;
        }
    L.fullLines = !L.vertical.empty();
}

// Cells boxed each on their own: a documentation table's grid, never a program's.
void findBoxedCells(const BoxedCells& p, ScreenPage& page, Layout& L, PassReport& r)
{
    L.boxed = p.holds(page.grey, page.image.width, page.image.height, L.extent, L.vertical);
    if (!L.boxed)
        return;
    r.changed = 1;
    r.notes.push_back("every cell drawn as a box of its own: two rules between columns");
}

struct BoxSideColumns : BoxSides {
    double sameRule = 0.5;     // text heights from a separator found already
    double margin = 0.5;       // text heights inside the text's extent a side stands
    double wordInside = 0.25;  // text heights inside a word's ends a side crosses it

    static auto fields()
    {
        return std::to_array<PassField<BoxSideColumns>>({{"contrast", &BoxSideColumns::contrast},
                                                         {"minBand", &BoxSideColumns::minBand},
                                                         {"inset", &BoxSideColumns::inset},
                                                         {"drawnShare", &BoxSideColumns::drawnShare},
                                                         {"maxThickness", &BoxSideColumns::maxThickness},
                                                         {"pairGap", &BoxSideColumns::pairGap},
                                                         {"sameRule", &BoxSideColumns::sameRule},
                                                         {"margin", &BoxSideColumns::margin},
                                                         {"wordInside", &BoxSideColumns::wordInside}});
    }
};

// Boxed cells: a column's sides drawn in some rows only part the columns there; where a
// cell spans the column its box has no side (the spans follow from the missing rule).
void boxSideColumns(const BoxSideColumns& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.boxed)
        return;
    const double h = L.h;
    for (double x : p.columns(page.grey, page.image.width, page.image.height, L.extent, L.rules.horizontal, h))
        if (x > L.extent.x + p.margin * h && x < L.extent.maxX() - p.margin * h &&
            std::none_of(L.vertical.begin(), L.vertical.end(), [&](double v) { return std::abs(v - x) < p.sameRule * h; }) &&
            !crossesWord(L.border.lines, x, h, p.wordInside)) {
            L.vertical.push_back(x);
            L.rules.vertical.insert(std::upper_bound(L.rules.vertical.begin(), L.rules.vertical.end(), x), x);
            ++r.changed;
        }
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column rules drawn as box sides in some rows only");
}

void sheetColumnBar(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    // A sheet draws one line between its columns; boxed cells with letters over them are a
    // documentation table about a sheet.
    if (L.boxed)
        return;
    const std::vector<double> sheet = SheetColumnBar::edges(page.image, L.border.lines, L.h);
    if (sheet.empty())
        return;
    L.vertical.insert(L.vertical.end(), sheet.begin(), sheet.end());
    L.sheetFrame = true;
    L.fullLines = true;
    r.changed = static_cast<int>(sheet.size());
    r.notes.push_back(std::to_string(sheet.size()) + " column edges from the sheet's column-letter bar");
}

struct ShorterColumnLines : ThinLineRule {
    double margin = 0.5;     // text heights inside the text's extent a line stands
    double minHeight = 1.8;  // text heights: taller than any letter
    double wordInside = 0.25;  // text heights inside a word's ends a line crosses it

    static auto fields()
    {
        auto rule = thinLineFields<ShorterColumnLines>();
        const std::array<PassField<ShorterColumnLines>, 3> own{{{"margin", &ShorterColumnLines::margin},
                                                                {"minHeight", &ShorterColumnLines::minHeight},
                                                                {"wordInside", &ShorterColumnLines::wordInside}}};
        return concatenated(rule, own);
    }
};

// Without a full grid, shorter lines still part the columns: a widget's header sections,
// a grid drawn only in places. Taller than any letter, and crossing no word.
void shorterColumnLines(const ShorterColumnLines& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const double h = L.h;
    auto inner = [&](double x) { return x > L.extent.x + p.margin * h && x < L.extent.maxX() - p.margin * h; };
    if (std::any_of(L.vertical.begin(), L.vertical.end(), inner))
        return;
    for (double x : thinVerticalLines(page, L.extent.x, L.extent.maxX(), p.minHeight * h, p)) {
        if (inner(x) && !crossesWord(L.border.lines, x, L.h, p.wordInside)) {
            L.vertical.push_back(x);
            ++L.partial;
        }
    }
    r.changed = L.partial;
}

struct FillEdgeLines : ThinLineRule {
    double minHeight = 0.6;  // of the text's height
    double margin = 0.5;     // text heights inside the text's extent a line stands
    double apart = 0.5;      // text heights from the separators found before
    double wordInside = 0.25;

    static auto fields()
    {
        auto rule = thinLineFields<FillEdgeLines>();
        const std::array<PassField<FillEdgeLines>, 4> own{{{"minHeight", &FillEdgeLines::minHeight},
                                                           {"margin", &FillEdgeLines::margin},
                                                           {"apart", &FillEdgeLines::apart},
                                                           {"wordInside", &FillEdgeLines::wordInside}}};
        return concatenated(rule, own);
    }
};

// A line along the edge of a filled area (a spreadsheet's row-number column) joins the fill
// into one thick group for the rule detector; the thin-line test still sees it.
void fillEdgeLines(const FillEdgeLines& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const double h = L.h;
    int added = 0;
    for (double x : thinVerticalLines(page, L.extent.x, L.extent.maxX(), p.minHeight * L.extent.h, p))
        if (x > L.extent.x + p.margin * h && x < L.extent.maxX() - p.margin * h &&
            std::none_of(L.vertical.begin(), L.vertical.end(),
                         [&](double v) { return std::abs(v - x) < p.apart * h; }) &&
            !crossesWord(L.border.lines, x, L.h, p.wordInside)) {
            L.vertical.push_back(x);
            ++added;
        }
    L.sheetFrame = L.sheetFrame || added > 0;
    r.changed = added;
    if (added > 0)
        r.notes.push_back(std::to_string(added) + " column lines along the edge of a filled area");
}

// Bars read in two or more lines.
void barColumnsPass(const BarColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    L.bars = barColumns(L.border.vertical, L.border.lines, L.h, p);
    L.vertical.insert(L.vertical.end(), L.bars.begin(), L.bars.end());
    r.changed = static_cast<int>(L.bars.size());
}

struct MergeColumnSeparators {
    double gap = 0.5;  // text heights: separators closer are one

    static auto fields()
    {
        return std::to_array<PassField<MergeColumnSeparators>>({{"gap", &MergeColumnSeparators::gap}});
    }
};

void mergeColumnSeparators(const MergeColumnSeparators& p, ScreenPage&, Layout& L, PassReport& r)
{
    const size_t before = L.vertical.size();
    L.vertical = merged(L.vertical, p.gap * L.h);
    r.changed = static_cast<int>(before - L.vertical.size());
    if (L.partial > 0)
        r.notes.push_back(std::to_string(L.partial) + " shorter column lines (header sections, partial grid)");
}

struct FlagLostBars {
    double reach = 0.6;  // text heights from a separator a bar parts its columns

    static auto fields() { return std::to_array<PassField<FlagLostBars>>({{"reach", &FlagLostBars::reach}}); }
};

// Bars taken out of the text that part no columns were its characters ("a | b"): the
// cells they stood in are flagged.
void flagLostBars(const FlagLostBars& p, ScreenPage&, Layout& L, PassReport& r)
{
    int lost = 0;
    for (const BorderText::Mark& m : L.border.vertical)
        if (std::none_of(L.vertical.begin(), L.vertical.end(),
                         [&](double x) { return std::abs(x - m.x) < p.reach * L.h; })) {
            L.changed.push_back(BBox{m.x - 1, m.top, 2, m.bottom - m.top});
            r.where.push_back(L.changed.back());
            ++lost;
        }
    r.changed = lost;
    if (lost > 0)
        r.notes.push_back(std::to_string(lost) + " bars read in the text part no columns: their cells flagged");
}

struct KeepPhraseBars : TextBars::PhraseTuning {
    static auto fields()
    {
        return std::to_array<PassField<KeepPhraseBars>>({{"separatorReach", &KeepPhraseBars::separatorReach},
                                                         {"phraseReach", &KeepPhraseBars::phraseReach},
                                                         {"pastLine", &KeepPhraseBars::pastLine},
                                                         {"glue", &KeepPhraseBars::glue},
                                                         {"loneReach", &KeepPhraseBars::loneReach}});
    }
};

// Bars that part no columns, standing between the words of their line, are characters of
// the text ("Off || On"): their words go back as read, the cells flagged.
void keepPhraseBars(const KeepPhraseBars& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (L.border.vertical.empty() || L.text)
        return;
    r.where = TextBars::restoreInPhrases(L.border, L.unstripped, page.image, L.vertical, L.h, p);
    L.changed.insert(L.changed.end(), r.where.begin(), r.where.end());
    r.changed = static_cast<int>(r.where.size());
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " words holding bars between words of their line put back " +
                          "as read: the bars part no columns");
}

// Light text on a filled bar breaks the fill into runs, and a pixel row between the
// letters may pass for a ruling line; no ruling line runs through the middle of words.
struct ThroughWords {
    double wordCore = 0.25;  // of a word's height from its top and bottom, its middle starts
    double minWords = 2;     // words a line runs through to be no line
};

template <class Params>
auto throughWordsFields()
{
    return std::to_array<PassField<Params>>({{"wordCore", &Params::wordCore}, {"minWords", &Params::minWords}});
}

bool throughWords(const Layout& L, double y, const ThroughWords& p)
{
    int through = 0;
    for (const OCRLine& line : L.border.lines)
        for (const OCRWord& w : line.words)
            through += w.bbox.y + p.wordCore * w.bbox.h < y && y < w.bbox.maxY() - p.wordCore * w.bbox.h ? 1 : 0;
    return through >= p.minWords;
}

struct RowRules : ThroughWords {
    static auto fields() { return throughWordsFields<RowRules>(); }
};

// Row separators: ruling lines and rule lines drawn with characters.
void rowRules(const RowRules& p, ScreenPage&, Layout& L, PassReport& r)
{
    std::erase_if(L.rules.horizontal, [&](double y) { return throughWords(L, y, p); });
    // A line read over shading as a rule stands at its box's middle, which may be a row's.
    std::erase_if(L.border.horizontal, [&](double y) { return throughWords(L, y, p); });
    L.horizontal.insert(L.horizontal.end(), L.rules.horizontal.begin(), L.rules.horizontal.end());
    L.horizontal.insert(L.horizontal.end(), L.border.horizontal.begin(), L.border.horizontal.end());
    r.changed = static_cast<int>(L.rules.horizontal.size() + L.border.horizontal.size());
}

struct BackgroundEdges : ThroughWords {
    double minStep = 0.3;  // text heights: bands narrower are no rows
    double underlineReach = 0.5;  // text heights: Underlines::Settings::reach

    // One word is enough: shading's edge never runs through a word. A shaded cell's word
    // is boxed with its shading, taller than the numbers beside it, and an edge through it
    // just under theirs parted the row.
    BackgroundEdges() { minWords = 1; }

    static auto fields()
    {
        auto base = throughWordsFields<BackgroundEdges>();
        return std::to_array<PassField<BackgroundEdges>>(
            {base[0], base[1], {"minStep", &BackgroundEdges::minStep},
             {"underlineReach", &BackgroundEdges::underlineReach}});
    }
};

// A shaded header's gradient shows no grey of its own behind dense bold labels, and the
// two shades either side of them differ by an edge's worth: no edge runs through words.
void backgroundEdges(const BackgroundEdges& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const BackgroundBands bands;
    std::vector<double> edges = bands.edges(page.image, L.extent, L.h, p.minStep * L.h);
    std::erase_if(edges, [&](double y) { return throughWords(L, y, p); });
    // Underlined words fill most of a pixel row along a row of links: its grey is no shading.
    std::erase_if(edges, [&](double y) {
        return Underlines::only(page.image, L.border.lines, L.extent, y, L.h, bands.share * L.extent.w,
                                {.reach = p.underlineReach});
    });
    L.horizontal.insert(L.horizontal.end(), edges.begin(), edges.end());
    L.edges = static_cast<int>(edges.size());
    r.changed = L.edges;
}

struct ShortRowRules {
    double minLength = 4;       // text heights, or ...
    double minWidthShare = 0.2; // ... of the text's width, whichever is longer
    // Small serif text lines its letters' feet up into a run as long: a run across the lower
    // half of baselineWords words' boxes, above the last baselineEdge of their height, is
    // their baseline. A rule between rows crosses a loose box near its top or its edge, and a
    // rule under a header spanning columns runs beside the first column's label, not under it.
    double baselineEdge = 0.1;
    double baselineWords = 2;
    double underlineReach = 0.5;  // text heights: an underline's ends and its words' ends this close
    double wordBody = 0.25;       // a run this share of a word's box under its top or lower runs through its letters
    double wordEdge = 0.15;       // text heights: a run inside one word's box, this close, is its letters' (bars of capitals run together)

    static auto fields()
    {
        return std::to_array<PassField<ShortRowRules>>({{"minLength", &ShortRowRules::minLength},
                                                        {"minWidthShare", &ShortRowRules::minWidthShare},
                                                        {"baselineEdge", &ShortRowRules::baselineEdge},
                                                        {"baselineWords", &ShortRowRules::baselineWords},
                                                        {"underlineReach", &ShortRowRules::underlineReach},
                                                        {"wordBody", &ShortRowRules::wordBody},
                                                        {"wordEdge", &ShortRowRules::wordEdge}});
    }
};

// Whether the runs of a short rule at y have text under them on both sides, up to the
// separators next to it: a rule parts the rows of the columns it runs over. A box drawn
// round a label that stands off-centre in its cell parts nothing (a light line under
// "Toluene" that ran through the middle of the row's other cells).
bool partsText(const Layout& L, const std::vector<RowSpans::Run>& runs, double y)
{
    double above = L.extent.y;
    double below = L.extent.maxY();
    for (double s : L.horizontal) {
        above = s < y && s > above ? s : above;
        below = s > y && s < below ? s : below;
    }
    bool top = false;
    bool bottom = false;
    for (const OCRLine& line : L.border.lines)
        for (const OCRWord& w : line.words) {
            const bool under = std::any_of(runs.begin(), runs.end(), [&](const RowSpans::Run& run) {
                return run.x0 < w.bbox.maxX() && w.bbox.x < run.x1;
            });
            top = top || (under && w.bbox.midY() > above && w.bbox.midY() < y);
            bottom = bottom || (under && w.bbox.midY() > y && w.bbox.midY() < below);
        }
    return top && bottom;
}

// Rules that stop short: under a group header, or broken where a cell spans rows. Only
// where rules part the rows at all: on a page without them, the line under a group
// header would make the rows between it and the next edge read as one.
void shortRowRules(const ShortRowRules& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (L.rules.horizontal.empty())
        return;
    const double minRun = std::max(p.minLength * L.h, p.minWidthShare * L.extent.w);
    std::vector<double> shorter = RowSpans::shortRules(page.grey, page.image, L.extent, minRun);
    // A link's underline runs from its first word's start to its last word's end, at the
    // foot of their boxes: no rule.
    const auto underline = [&](const RowSpans::Run& run, double y) {
        const double reach = p.underlineReach * L.h;
        return std::any_of(L.border.lines.begin(), L.border.lines.end(), [&](const OCRLine& line) {
            const auto near = [&](const OCRWord& w) { return w.bbox.midY() < y && y < w.bbox.maxY() + reach; };
            const bool starts = std::any_of(line.words.begin(), line.words.end(), [&](const OCRWord& w) {
                return near(w) && std::abs(w.bbox.x - run.x0) <= reach;
            });
            const bool ends = std::any_of(line.words.begin(), line.words.end(), [&](const OCRWord& w) {
                return near(w) && std::abs(w.bbox.maxX() - run.x1) <= reach;
            });
            return starts && ends;
        });
    };
    // Underlines skip the descenders of their letters: a run stops under a word's "g" or
    // starts after a "p". Where words standing on the run cover it from end to end but for
    // the blanks between them, it is theirs however it breaks.
    const auto underWords = [&](const RowSpans::Run& run, double y) {
        const double reach = p.underlineReach * L.h;
        std::vector<BBox> on;
        for (const OCRLine& line : L.border.lines)
            for (const OCRWord& w : line.words)
                if (w.bbox.midY() < y && y < w.bbox.maxY() + reach && w.bbox.x < run.x1 && run.x0 < w.bbox.maxX())
                    on.push_back(w.bbox);
        return !on.empty() && Underlines::covered(std::move(on), run.x0, run.x1, reach);
    };
    std::erase_if(shorter, [&](double y) {
        const std::vector<RowSpans::Run> runs = RowSpans::ruleRuns(page.image, L.extent, y, y, minRun);
        if (!runs.empty() &&
            std::all_of(runs.begin(), runs.end(),
                        [&](const RowSpans::Run& run) { return underline(run, y) || underWords(run, y); }))
            return true;
        // A run within a line's words, through the body of their boxes above their feet, is
        // their own ink (small letters run together, the underscores of a bold name).
        const double reach = p.underlineReach * L.h;
        const auto insideWords = [&](const RowSpans::Run& run) {
            return std::any_of(L.border.lines.begin(), L.border.lines.end(), [&](const OCRLine& line) {
                double x0 = std::numeric_limits<double>::infinity();
                double x1 = -std::numeric_limits<double>::infinity();
                for (const OCRWord& w : line.words)
                    if (w.bbox.y + p.wordBody * w.bbox.h < y && y < w.bbox.maxY() - p.baselineEdge * w.bbox.h) {
                        x0 = std::min(x0, w.bbox.x);
                        x1 = std::max(x1, w.bbox.maxX());
                    }
                return run.x0 >= x0 - reach && run.x1 <= x1 + reach;
            });
        };
        // A run along one word's top or foot, no longer than the word, is its letters' bars or
        // serifs run together (a number of capitals "FFFF"), however few its words.
        const double edge = p.wordEdge * L.h;
        const auto alongWord = [&](const RowSpans::Run& run) {
            return std::any_of(L.border.lines.begin(), L.border.lines.end(), [&](const OCRLine& line) {
                return std::any_of(line.words.begin(), line.words.end(), [&](const OCRWord& w) {
                    return run.x0 >= w.bbox.x - edge && run.x1 <= w.bbox.maxX() + edge && y >= w.bbox.y - edge &&
                           y <= w.bbox.maxY() + edge;
                });
            });
        };
        if (!runs.empty() && (std::all_of(runs.begin(), runs.end(), insideWords) ||
                              std::all_of(runs.begin(), runs.end(), alongWord) || !partsText(L, runs, y)))
            return true;
        int feet = 0;
        for (const OCRLine& line : L.border.lines)
            for (const OCRWord& w : line.words)
                feet += w.bbox.midY() < y && y < w.bbox.maxY() - p.baselineEdge * w.bbox.h &&
                                std::any_of(runs.begin(), runs.end(),
                                            [&](const RowSpans::Run& run) { return run.x0 < w.bbox.maxX() && w.bbox.x < run.x1; })
                            ? 1
                            : 0;
        return feet >= p.baselineWords;
    });
    L.horizontal.insert(L.horizontal.end(), shorter.begin(), shorter.end());
    r.changed = static_cast<int>(shorter.size());
}

struct MergeRowSeparators {
    double gap = 0.3;  // text heights: separators closer are one

    static auto fields() { return std::to_array<PassField<MergeRowSeparators>>({{"gap", &MergeRowSeparators::gap}}); }
};

void mergeRowSeparators(const MergeRowSeparators& p, ScreenPage&, Layout& L, PassReport& r)
{
    const size_t before = L.horizontal.size();
    L.horizontal = merged(L.horizontal, p.gap * L.h);
    r.changed = static_cast<int>(before - L.horizontal.size());
    r.notes.push_back("separators: " + std::to_string(L.rules.horizontal.size()) + " horizontal and " +
                      std::to_string(L.rules.vertical.size()) + " vertical ruling lines, " +
                      std::to_string(L.edges) + " background edges, " + std::to_string(L.bars.size()) +
                      " bar columns");
}

}  // namespace


std::vector<ScreenPass<Layout>> separatorPasses()
{
    using P = ScreenPass<Layout>;
    return {
        // Column separators: ruling lines, shorter lines, bars read in two or more lines.
        P("findRulingLines", &findRulingLines),
        P("readDashRows", &readDashRows),
        P("shadedRules", &shadedRules),
        P("boxSideRules", &boxSideRules),
        P("dropStackedStrokes", &dropStackedStrokes),
        P("columnRules", &columnRules),
        P("findBoxedCells", &findBoxedCells),
        P("boxSideColumns", &boxSideColumns),
        P("sheetColumnBar", &sheetColumnBar),
        P("shorterColumnLines", &shorterColumnLines),
        P("fillEdgeLines", &fillEdgeLines),
        P("barColumns", &barColumnsPass),
        P("mergeColumnSeparators", &mergeColumnSeparators),
        P("flagLostBars", &flagLostBars),
        P("keepPhraseBars", &keepPhraseBars),
        // Row separators: ruling lines, rule lines drawn with characters, background edges.
        P("rowRules", &rowRules),
        P("backgroundEdges", &backgroundEdges),
        P("shortRowRules", &shortRowRules),
        P("mergeRowSeparators", &mergeRowSeparators),
    };
}

}  // namespace VozudOzev
