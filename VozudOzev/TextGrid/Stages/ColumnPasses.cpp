#include "VozudOzev/TextGrid/Stages/ColumnPasses.hpp"
#include "VozudOzev/TextGrid/Grid/AlignedGapColumns.hpp"
#include "VozudOzev/TextGrid/Grid/AlignedNumberColumns.hpp"
#include "VozudOzev/TextGrid/Grid/ClearGapEdges.hpp"
#include "VozudOzev/TextGrid/Grid/ColumnPlacement.hpp"
#include "VozudOzev/TextGrid/Grid/ColumnStartWords.hpp"
#include "VozudOzev/TextGrid/Grid/CrossedGapColumns.hpp"
#include "VozudOzev/TextGrid/Grid/FacingEdgeColumns.hpp"
#include "VozudOzev/TextGrid/Grid/LabelColumns.hpp"
#include "VozudOzev/TextGrid/Grid/LoneHeaderColumns.hpp"
#include "VozudOzev/TextGrid/Grid/MonospaceColumns.hpp"
#include "VozudOzev/TextGrid/Grid/OverlapColumns.hpp"
#include "VozudOzev/TextGrid/Grid/SpannedGapColumns.hpp"
#include "VozudOzev/TextGrid/Grid/SparseColumns.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"
#include "VozudOzev/TextGrid/Grid/WordSpaceColumns.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VozudOzev {

namespace {

using Band = TextGridEngine::Band;

// How far from a row's middle, in text heights, a repeated picture stands in that row.
constexpr double pictureRowReach = 0.5;

// The rows with the repeated pictures beside their text, as empty phrases: a column of
// buttons is a column still, with its header over it.
const std::vector<TextGridEngine::Row>& pictureRowsOf(Layout& L)
{
    if (!L.pictureRows) {
        std::vector<TextGridEngine::Row> rows = segmentRowsOf(L);
        for (const BBox& p : L.pictures)
            for (TextGridEngine::Row& row : rows)
                if (std::any_of(row.begin(), row.end(),
                                [&](const TextSegment& s) { return std::abs(s.bbox.midY() - p.midY()) <= pictureRowReach * L.h; })) {
                    row.push_back(TextSegment{"", p, 0});
                    break;
                }
        L.pictureRows = std::move(rows);
    }
    return *L.pictureRows;
}

// Lines part the columns they stand between; inside each band the gaps the rows share
// part the rest.
std::vector<Band> bandAndGapColumns(const Layout& L, const std::vector<TextGridEngine::Row>& segmentRows,
                                    double minGap)
{
    std::vector<Band> columns;
    for (const Band& band : TextGridEngine::bandsOf(L.vertical, L.extent.x - 1, L.extent.maxX() + 1)) {
        std::vector<TextGridEngine::Row> inside;
        BBox box{band.lo, L.extent.y, band.hi - band.lo, L.extent.h};
        for (const TextGridEngine::Row& row : segmentRows) {
            TextGridEngine::Row& r = inside.emplace_back();
            for (const TextSegment& seg : row)
                if (band.lo <= seg.bbox.midX() && seg.bbox.midX() < band.hi)
                    r.push_back(seg);
        }
        std::erase_if(inside, [](const TextGridEngine::Row& r) { return r.empty(); });
        if (inside.empty())
            continue;
        std::vector<Band> parts = TextGridEngine::columnsFromGaps(inside, box, minGap);
        if (parts.size() < 2) {
            columns.push_back(band);
            continue;
        }
        parts.front().lo = band.lo;
        parts.back().hi = band.hi;
        columns.insert(columns.end(), parts.begin(), parts.end());
    }
    return columns;
}

// Neighbouring columns inside one header section joined wherever join(section, a, b) holds.
template <class Join>
int joinedInSections(const Layout& L, std::vector<Band>& columns, const Join& join)
{
    int joined = 0;
    for (const Band& section : TextGridEngine::bandsOf(L.vertical, L.extent.x - 1, L.extent.maxX() + 1))
        for (size_t i = 0; i + 1 < columns.size();) {
            const Band& a = columns[i];
            const Band& b = columns[i + 1];
            if (a.lo >= section.lo - 1 && b.hi <= section.hi + 1 && join(section, a, b)) {
                columns[i].hi = b.hi;
                columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                ++joined;
            } else {
                ++i;
            }
        }
    return joined;
}

struct SectionColumns {
    double labelGap = 1;     // text heights: labels closer are words of one label
    double crossReach = 0.5; // text heights a phrase below runs on past an edge to cross it

    static auto fields()
    {
        return std::to_array<PassField<SectionColumns>>(
            {{"labelGap", &SectionColumns::labelGap}, {"crossReach", &SectionColumns::crossReach}});
    }
};

// Inside a header section, two parts whose labels stand a word space apart hold one
// two-word label the reading parted ("Ghi chú", "Địa điểm") when one of them holds no text
// below the header or a phrase below runs on across them.
std::vector<Band> wordsOfOneLabelJoined(const Layout& L, const std::vector<TextGridEngine::Row>& segmentRows,
                                        std::vector<Band> columns, const SectionColumns& p,
                                        std::vector<std::string>& notes)
{
    const TextGridEngine::Row& header = segmentRows.front();
    auto bodyIn = [&](const Band& b) {
        return std::any_of(segmentRows.begin() + 1, segmentRows.end(), [&](const TextGridEngine::Row& row) {
            return std::any_of(row.begin(), row.end(),
                               [&](const TextSegment& s) { return b.lo <= s.bbox.midX() && s.bbox.midX() < b.hi; });
        });
    };
    auto crossed = [&](const Band& a, const Band& b) {
        const double edge = 0.5 * (a.hi + b.lo);
        return std::any_of(segmentRows.begin() + 1, segmentRows.end(), [&](const TextGridEngine::Row& row) {
            return std::any_of(row.begin(), row.end(), [&](const TextSegment& s) {
                return s.bbox.x < edge - p.crossReach * L.h && s.bbox.maxX() > edge + p.crossReach * L.h;
            });
        });
    };
    // The blank between the last label of a and the first of b, when both have one.
    auto labelGap = [&](const Band& a, const Band& b) -> std::optional<double> {
        std::optional<double> left, right;
        for (const TextSegment& s : header) {
            if (a.lo <= s.bbox.midX() && s.bbox.midX() < a.hi)
                left = std::max(left.value_or(s.bbox.maxX()), s.bbox.maxX());
            if (b.lo <= s.bbox.midX() && s.bbox.midX() < b.hi)
                right = std::min(right.value_or(s.bbox.x), s.bbox.x);
        }
        if (!left || !right)
            return std::nullopt;
        return *right - *left;
    };
    const int joined = joinedInSections(L, columns, [&](const Band&, const Band& a, const Band& b) {
        const std::optional<double> gap = labelGap(a, b);
        return gap && *gap < p.labelGap * L.h && (!bodyIn(a) || !bodyIn(b) || crossed(a, b));
    });
    if (joined > 0)
        notes.push_back(std::to_string(joined) + " header labels parted at a word space kept whole in their section");
    return columns;
}

// Header-section lines part the columns they stand between; the shared gaps the rest.
// A header section is one column: inside a section with one label, the text under no label
// (a number column right-aligned under a left-aligned "#", currency signs set apart from
// their amounts under a label over both) joins the part beside it.
std::vector<Band> headerSectionColumns(const Layout& L, const std::vector<TextGridEngine::Row>& segmentRows,
                                       const SectionColumns& p, std::vector<std::string>& notes)
{
    notes.push_back("columns between " + std::to_string(L.partial) + " header-section lines and from shared gaps");
    std::vector<Band> columns = bandAndGapColumns(L, segmentRows, L.minColumnGap);
    if (segmentRows.empty())
        return columns;
    const TextGridEngine::Row& header = segmentRows.front();
    auto labelsIn = [&](double lo, double hi) {
        return std::count_if(header.begin(), header.end(),
                             [&](const TextSegment& s) { return lo <= s.bbox.midX() && s.bbox.midX() < hi; });
    };
    const int joined = joinedInSections(L, columns, [&](const Band& section, const Band& a, const Band& b) {
        return labelsIn(section.lo, section.hi) == 1 && (labelsIn(a.lo, a.hi) == 0) != (labelsIn(b.lo, b.hi) == 0);
    });
    if (joined > 0)
        notes.push_back(std::to_string(joined) + " parts of a header section under no label of their own joined to the one beside them");
    return wordsOfOneLabelJoined(L, segmentRows, std::move(columns), p, notes);
}

// The columns between vertical separators that hold text, when there are two or more.
std::vector<Band> separatorColumns(const Layout& L, std::vector<std::string>& notes)
{
    std::vector<Band> columns;
    for (const Band& b : TextGridEngine::bandsOf(L.vertical, L.extent.x - 1, L.extent.maxX() + 1))
        if (std::any_of(L.segs.begin(), L.segs.end(),
                        [&](const TextSegment& s) { return b.lo <= s.bbox.midX() && s.bbox.midX() < b.hi; }))
            columns.push_back(b);
    if (columns.size() < 2)
        return {};
    notes.push_back("columns between " + std::to_string(L.vertical.size()) + " vertical separators");
    return columns;
}

// Columns between vertical separators when they cut the text into two or more columns.
void sectionColumns(const SectionColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (L.partial > 0 && !L.fullLines && L.bars.empty())
        L.columns = headerSectionColumns(L, pictureRowsOf(L), p, r.notes);
    else if (!L.vertical.empty())
        L.columns = separatorColumns(L, r.notes);
    r.changed = static_cast<int>(L.columns.size());
}

struct FramedColumns {
    double maxFrameColumns = 2;  // columns lines that frame the text leave, at most
    double rowRuleShare = 0.5;   // of the rows, row rules make a grid
    double innerColumnGap = 1.2; // text heights: the blank that parts columns between two column rules
    // Of the rows with text between two column rules, the share that must hold text on both
    // sides of a blank for it to part columns; minSideBySide rows at least.
    double sideBySideShare = 0.5;
    double minSideBySide = 2;

    static auto fields()
    {
        return std::to_array<PassField<FramedColumns>>({{"maxFrameColumns", &FramedColumns::maxFrameColumns},
                                                        {"rowRuleShare", &FramedColumns::rowRuleShare},
                                                        {"innerColumnGap", &FramedColumns::innerColumnGap},
                                                        {"sideBySideShare", &FramedColumns::sideBySideShare},
                                                        {"minSideBySide", &FramedColumns::minSideBySide}});
    }
};

// The parts of the bands between column rules, joined again across each edge where few rows
// hold text on both sides: a header label set off from the values under it (centred,
// right-aligned) leaves a blank every row shares, with no column beside it.
std::vector<Band> withColumnsSideBySide(std::vector<Band> parts, const std::vector<Band>& bands,
                                        const std::vector<TextGridEngine::Row>& segmentRows, const FramedColumns& p)
{
    for (size_t i = 0; i + 1 < parts.size();) {
        const double edge = parts[i].hi;
        const auto band = std::find_if(bands.begin(), bands.end(), [&](const Band& b) { return b.lo < edge && edge < b.hi; });
        if (band == bands.end()) {
            ++i;
            continue;
        }
        int rows = 0;
        int both = 0;
        for (const TextGridEngine::Row& row : segmentRows) {
            bool left = false;
            bool right = false;
            for (const TextSegment& s : row) {
                left = left || (s.bbox.midX() >= band->lo && s.bbox.midX() < edge);
                right = right || (s.bbox.midX() >= edge && s.bbox.midX() < band->hi);
            }
            rows += left || right ? 1 : 0;
            both += left && right ? 1 : 0;
        }
        if (both >= p.minSideBySide && static_cast<double>(both) >= p.sideBySideShare * static_cast<double>(rows)) {
            ++i;
            continue;
        }
        parts[i].hi = parts[i + 1].hi;
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    return parts;
}

// Lines that leave at most two bands of text, with rules between few of the rows, are a
// frame (a table's border, a row header's edge, a header's underline), not a grid: the
// gaps part the rest. Rules drawn between groups of columns only: inside a group, a blank
// wider than a word space that the rows share parts columns too.
void framedColumns(const FramedColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    std::vector<Band>& columns = L.columns;
    const std::vector<TextGridEngine::Row>& segmentRows = pictureRowsOf(L);
    const bool rowRules =
        static_cast<double>(L.rules.horizontal.size()) >= p.rowRuleShare * static_cast<double>(segmentRows.size());
    const size_t before = columns.size();
    if (!columns.empty() && static_cast<double>(columns.size()) <= p.maxFrameColumns && L.bars.empty() && !rowRules) {
        std::vector<Band> parts = bandAndGapColumns(L, segmentRows, L.minColumnGap);
        if (parts.size() > columns.size()) {
            r.notes.push_back("lines frame the text without parting it: " + std::to_string(parts.size()) +
                              " columns from the shared gaps between them");
            columns = std::move(parts);
        }
    } else if (!columns.empty() && !L.pitch) {
        // Also where the reading took the rules for bars of the text (a printed page's thin rules).
        std::vector<Band> parts = withColumnsSideBySide(
            bandAndGapColumns(L, segmentRows, std::max(L.minColumnGap, p.innerColumnGap * L.h)), columns, segmentRows,
            p);
        if (parts.size() > columns.size()) {
            r.notes.push_back(std::to_string(parts.size() - columns.size()) +
                              " columns parted by blanks the rows share between column rules");
            columns = std::move(parts);
        }
    }
    r.changed = static_cast<int>(columns.size() - before);
}

// Without separators that part it, the text's columns from the gaps the rows share.
void gapColumns(const SparseColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.columns.empty())
        return;
    int sparse = 0;
    L.columns = SparseColumns::fromGaps(pictureRowsOf(L), L.extent, L.minColumnGap, L.h, sparse, p);
    L.gapColumns = true;
    r.changed = static_cast<int>(L.columns.size());
    r.notes.push_back("columns from shared gaps");
    if (sparse > 0)
        r.notes.push_back(std::to_string(sparse) + " columns with text in a few rows only, set apart by blanks no row crosses");
}

// Only where each word is placed by itself (monospace text): in proportional text a phrase
// over a gap is a header over two columns more often than a value run long.
void settleGapEdges(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || !L.pitch)
        return;
    L.columns = ClearGapEdges::settled(L.columns, pictureRowsOf(L), L.minColumnGap, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column edges a few rows cross set into the blank all rows leave");
}

void dropOverlapColumns(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns)
        return;
    L.columns = OverlapColumns::removed(L.columns, pictureRowsOf(L), L.h, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " columns where only the ends of wider headers overlap taken as the gap they stand in");
}

void joinLoneHeaders(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns)
        return;
    L.columns = LoneHeaderColumns::joined(L.columns, pictureRowsOf(L), L.h, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " header labels set beside their values joined to the column under no label");
}

struct PartTouchingEdges {
    double margin = 0.5;  // text heights inside a column an edge parts it

    static auto fields() { return std::to_array<PassField<PartTouchingEdges>>({{"margin", &PartTouchingEdges::margin}}); }
};

// Each column that holds a touching-columns edge parted there.
void partTouchingEdges(const PartTouchingEdges& p, ScreenPage&, Layout& L, PassReport& r)
{
    std::vector<Band>& columns = L.columns;
    for (double x : L.touching)
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].lo + p.margin * L.h < x && x < columns[i].hi - p.margin * L.h) {
                const Band right{x, columns[i].hi};
                columns[i].hi = x;
                columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(i) + 1, right);
                ++r.changed;
                break;
            }
}

std::vector<std::vector<TextGridEngine::Row>> phraseWordsOf(Layout& L);
std::vector<std::vector<TextSegment>> wordsOfRows(const std::vector<std::vector<TextGridEngine::Row>>& rows);

void joinWordSpaceColumns(const WordSpaceColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.size() < 2)
        return;
    L.columns = WordSpaceColumns::joined(L.columns, pictureRowsOf(L), wordsOfRows(phraseWordsOf(L)), L.h, r.changed, p);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " column edges at a word space of the few rows reaching past the others removed");
}

// In monospace text without separators, column edges a word runs over are no edges.
void joinCrossedColumns(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.pitch || !L.vertical.empty())
        return;
    L.columns = MonospaceColumns::joinCrossed(L.columns, segmentRowsOf(L), page.image, *L.pitch, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " column edges a word runs over (word spaces seen in few rows) removed");
}

// A phrase's words are those of the text whose middle it holds, left to right, and only when
// they read as the phrase does; else the phrase stands as one word.
TextGridEngine::Row wordsOf(const std::vector<OCRWord>& words, const TextSegment& s)
{
    TextGridEngine::Row in;
    std::string text;
    for (const OCRWord& w : words)
        if (s.bbox.contains(w.bbox.midX(), w.bbox.midY()))
            in.push_back({w.text, w.bbox, w.confidence});
    std::sort(in.begin(), in.end(), [](const TextSegment& a, const TextSegment& b) { return a.bbox.x < b.bbox.x; });
    for (const TextSegment& w : in)
        text += (text.empty() ? "" : " ") + w.text;
    return text == s.text ? in : TextGridEngine::Row{s};
}

std::vector<OCRWord> allWords(Layout& L)
{
    std::vector<OCRWord> words;
    for (const OCRLine& line : textOf(L))
        words.insert(words.end(), line.words.begin(), line.words.end());
    return words;
}

// Each row's phrases, each phrase its words (wordsOf).
std::vector<std::vector<TextGridEngine::Row>> phraseWordsOf(Layout& L)
{
    const std::vector<OCRWord> words = allWords(L);
    std::vector<std::vector<TextGridEngine::Row>> rows;
    for (const std::vector<size_t>& row : L.rows) {
        std::vector<TextGridEngine::Row>& phrases = rows.emplace_back();
        for (size_t i : row)
            phrases.push_back(wordsOf(words, L.segs[i]));
    }
    return rows;
}

// Each row's words, its phrases run together.
std::vector<std::vector<TextSegment>> wordsOfRows(const std::vector<std::vector<TextGridEngine::Row>>& rows)
{
    std::vector<std::vector<TextSegment>> words;
    for (const std::vector<TextGridEngine::Row>& row : rows) {
        std::vector<TextSegment>& in = words.emplace_back();
        for (const TextGridEngine::Row& phrase : row)
            in.insert(in.end(), phrase.begin(), phrase.end());
    }
    return words;
}

// Each phrase parted where a cut falls in a blank between its words (rows: phraseWordsOf).
// Returns the number of parts made.
int partPhrasesAt(Layout& L, const std::vector<std::vector<TextGridEngine::Row>>& rows, const std::vector<double>& cuts)
{
    int changed = 0;
    for (size_t ri = 0; ri < L.rows.size(); ++ri) {
        std::vector<size_t> parted;
        for (size_t k = 0; k < L.rows[ri].size(); ++k) {
            const size_t i = L.rows[ri][k];
            std::vector<TextSegment> parts;
            for (const TextSegment& w : rows[ri][k]) {
                const bool newPart = parts.empty() || std::any_of(cuts.begin(), cuts.end(), [&](double x) {
                    return parts.back().bbox.maxX() < x && x < w.bbox.x;
                });
                if (newPart) {
                    parts.push_back(w);
                } else {
                    parts.back().text += " " + w.text;
                    parts.back().bbox = parts.back().bbox.unite(w.bbox);
                    parts.back().confidence = std::min(parts.back().confidence, w.confidence);
                }
            }
            // The phrase's own confidence stays the floor: words keep what the reading gave them.
            for (TextSegment& part : parts)
                part.confidence = std::min(part.confidence, L.segs[i].confidence);
            parted.push_back(i);
            if (parts.size() < 2)
                continue;
            changed += static_cast<int>(parts.size() - 1);
            L.segs[i] = parts.front();
            for (size_t j = 1; j < parts.size(); ++j) {
                parted.push_back(L.segs.size());
                L.segs.push_back(parts[j]);
            }
        }
        L.rows[ri] = std::move(parted);
    }
    L.segmentRows.reset();
    L.pictureRows.reset();
    return changed;
}

// Proportional text the gaps left one column: the words each phrase holds, then the column
// gaps their blanks show (AlignedGapColumns), each phrase parted there.
void partAlignedGaps(const AlignedGapColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.size() > 1 || L.pitch)
        return;
    const std::vector<std::vector<TextGridEngine::Row>> rows = phraseWordsOf(L);
    const std::vector<double> cuts = AlignedGapColumns::gaps(rows, L.h, p);
    if (cuts.empty())
        return;
    r.changed = partPhrasesAt(L, rows, cuts);
    L.columns = TextGridEngine::bandsOf(cuts, L.extent.x - 1, L.extent.maxX() + 1);
    r.notes.push_back(std::to_string(cuts.size()) + " column gaps no wider than a word space read from the words' " +
                      "blanks every row leaves, edges lined up either side; " + std::to_string(r.changed) +
                      " phrases parted there");
}

// A few rows the gaps and their blanks left one column: short labels a word space before
// values starting at one x (LabelColumns), each phrase parted there. Labels that all end in a
// colon part the rows also where the gaps found an edge close by or one some rows' words run
// over, taken from a row whose label stands apart: the other rows' longer labels run past it.
void partLabelColumns(const LabelColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.size() > 2 || L.pitch)
        return;
    const std::vector<std::vector<TextGridEngine::Row>> rows = phraseWordsOf(L);
    std::optional<double> cut = L.columns.size() > 1 ? std::nullopt : LabelColumns::cut(rows, L.h, p);
    bool colons = false;
    if (!cut) {
        cut = LabelColumns::colonCut(rows, L.h, p);
        colons = cut.has_value();
        // An edge words run over in some rows is weaker evidence than one every row leaves.
        const double edge = L.columns.empty() ? 0.0 : L.columns.front().hi;
        const auto crossed = [&]() {
            return std::any_of(rows.begin(), rows.end(), [&](const std::vector<TextGridEngine::Row>& row) {
                return std::any_of(row.begin(), row.end(), [&](const TextGridEngine::Row& phrase) {
                    return std::any_of(phrase.begin(), phrase.end(),
                                       [&](const TextSegment& w) { return w.bbox.x < edge && edge < w.bbox.maxX(); });
                });
            });
        };
        if (cut && L.columns.size() > 1 && std::abs(edge - *cut) > p.edgeReach * L.h && !crossed())
            cut.reset();
    }
    if (!cut)
        return;
    r.changed = partPhrasesAt(L, rows, {*cut});
    L.columns = TextGridEngine::bandsOf({*cut}, L.extent.x - 1, L.extent.maxX() + 1);
    r.notes.push_back(std::string(colons ? "a column of values after labels ending in a colon; "
                                         : "a column of values starting at one x a word space after short labels; ") +
                      std::to_string(r.changed) + " phrases parted there");
}

// Proportional text in columns from the gaps: a right-aligned column a word space before a
// left-aligned one inside a column (FacingEdgeColumns) parts it, and the phrases over the edge.
void partFacingEdges(const FacingEdgeColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.empty() || L.pitch)
        return;
    const std::vector<std::vector<TextGridEngine::Row>> rows = phraseWordsOf(L);
    const std::vector<std::vector<TextSegment>> words = wordsOfRows(rows);
    const std::vector<double> cuts = FacingEdgeColumns::cuts(words, L.columns, L.h, p);
    if (cuts.empty())
        return;
    const int parted = partPhrasesAt(L, rows, cuts);
    int lines = 0;
    for (double x : cuts)
        for (size_t i = 0; i < L.columns.size(); ++i)
            if (L.columns[i].lo < x && x < L.columns[i].hi) {
                RowIndices split;
                for (const std::vector<size_t>& row : L.rows)
                    for (std::vector<size_t>& line : FacingEdgeColumns::rowsOf(L.segs, row, x, L.columns[i], L.h, p))
                        split.push_back(std::move(line));
                lines += static_cast<int>(split.size() - L.rows.size());
                L.rows = std::move(split);
                const Band right{x, L.columns[i].hi};
                L.columns[i].hi = x;
                L.columns.insert(L.columns.begin() + static_cast<std::ptrdiff_t>(i) + 1, right);
                ++r.changed;
                break;
            }
    L.segmentRows.reset();
    L.pictureRows.reset();
    r.notes.push_back(std::to_string(r.changed) + " columns parted where right-aligned text ends a word space " +
                      "before left-aligned text starts, row over row; " + std::to_string(parted) +
                      " phrases parted there");
    if (lines > 0)
        r.notes.push_back(std::to_string(lines) + " lines joined as wrapped cells are rows again: each holds text " +
                          "both sides of the facing edge");
}

// Proportional text in columns from the gaps: a blank wide in some rows that the other rows
// cross with a cell over both sides (SpannedGapColumns) parts the column it stands in.
// Each column holding one of xs parted there; returns the number of columns parted.
int partColumnsAt(Layout& L, const std::vector<double>& xs)
{
    int parted = 0;
    for (double x : xs)
        for (size_t i = 0; i < L.columns.size(); ++i)
            if (L.columns[i].lo < x && x < L.columns[i].hi) {
                const Band right{x, L.columns[i].hi};
                L.columns[i].hi = x;
                L.columns.insert(L.columns.begin() + static_cast<std::ptrdiff_t>(i) + 1, right);
                ++parted;
                break;
            }
    return parted;
}

void partSpannedGaps(const SpannedGapColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.empty() || L.pitch)
        return;
    r.changed = partColumnsAt(L, SpannedGapColumns::gaps(pictureRowsOf(L), L.columns, L.minColumnGap, L.h, p));
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column gaps wide in some rows, crossed in the others by a cell " +
                          "over both sides");
}

// Proportional text in columns from the gaps: numbers lined up row under row a word space
// apart (AlignedNumberColumns) part the column they stand in, and the phrases over the blank.
void partAlignedNumbers(const AlignedNumberColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.empty() || L.pitch)
        return;
    const std::vector<std::vector<TextGridEngine::Row>> rows = phraseWordsOf(L);
    const std::vector<std::vector<TextSegment>> words = wordsOfRows(rows);
    const std::vector<double> cuts = AlignedNumberColumns::cuts(words, L.columns, L.h, p);
    if (cuts.empty())
        return;
    const int parted = partPhrasesAt(L, rows, cuts);
    r.changed = partColumnsAt(L, cuts);
    r.notes.push_back(std::to_string(r.changed) + " columns parted where numbers line up row under row a word " +
                      "space apart; " + std::to_string(parted) + " phrases parted there");
}

// Proportional text in columns from the gaps: a column whose cells start in line in a few
// rows, its gap crossed in many others by long values of the column before it
// (CrossedGapColumns), parts the column it stands in.
void partCrossedGaps(const CrossedGapColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.empty() || L.pitch)
        return;
    r.changed = partColumnsAt(L, CrossedGapColumns::gaps(pictureRowsOf(L), L.columns, L.minColumnGap, L.h, p));
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column gaps whose cells start in line in some rows, crossed " +
                          "in many others by long values of the column before");
}

// Proportional text in columns from the gaps: a phrase the reading ran over column edges,
// its words starting where the columns' text starts (ColumnStartWords), parted there. The
// first row's only phrase is the table's title or a header over its columns, whatever lines
// up, unless it holds a label ending in a colon as the column's other cells do or a word of it
// starts every column.
void partColumnStartWords(const ColumnStartWords::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.size() < 2 || L.pitch)
        return;
    const std::vector<TextGridEngine::Row> segmentRows = segmentRowsOf(L);
    const std::vector<OCRWord> words = allWords(L);
    // The words of the rows under the first, before any is parted: its labels' evidence.
    std::vector<std::vector<TextSegment>> under;
    for (const std::vector<TextGridEngine::Row>& row : phraseWordsOf(L)) {
        std::vector<TextSegment>& in = under.emplace_back();
        for (const TextGridEngine::Row& phrase : row)
            in.insert(in.end(), phrase.begin(), phrase.end());
    }
    if (!under.empty())
        under.erase(under.begin());
    for (size_t ri = 0; ri < L.rows.size(); ++ri) {
        std::vector<size_t>& row = L.rows[ri];
        const bool lone = ri == 0 && row.size() < 2;
        // Where the other rows' text stands: the phrase's own words line up with themselves.
        std::vector<TextGridEngine::Row> others = segmentRows;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(ri));
        const std::vector<std::optional<Band>> text = ColumnPlacement::textOf(others, L.columns, L.minColumnGap);
        const std::vector<std::optional<double>> starts = ColumnStartWords::commonStarts(others, L.columns, L.h, p);
        std::vector<size_t> parted;
        for (size_t i : row) {
            parted.push_back(i);
            const TextGridEngine::Row in = wordsOf(words, L.segs[i]);
            const std::vector<size_t> cuts = ColumnStartWords::cuts(in, L.columns, text, starts, L.h, p);
            // A lone phrase with a word starting every column is a header of labels, not a
            // title over them.
            const bool everyColumn = cuts.size() + 1 == L.columns.size();
            if (cuts.empty() || (lone && !everyColumn && !ColumnStartWords::colonLabels(in, cuts, under, L.columns, p)))
                continue;
            std::vector<TextSegment> parts;
            for (size_t k = 0; k < in.size(); ++k) {
                if (k == 0 || std::find(cuts.begin(), cuts.end(), k) != cuts.end()) {
                    parts.push_back(in[k]);
                } else {
                    parts.back().text += " " + in[k].text;
                    parts.back().bbox = parts.back().bbox.unite(in[k].bbox);
                }
            }
            // The phrase's confidence stays the parts': words keep what the reading gave the phrase.
            for (TextSegment& part : parts)
                part.confidence = L.segs[i].confidence;
            r.changed += static_cast<int>(parts.size() - 1);
            L.segs[i] = parts.front();
            for (size_t j = 1; j < parts.size(); ++j) {
                parted.push_back(L.segs.size());
                L.segs.push_back(parts[j]);
            }
        }
        row = std::move(parted);
    }
    if (r.changed == 0)
        return;
    L.segmentRows.reset();
    L.pictureRows.reset();
    r.notes.push_back(std::to_string(r.changed) + " phrases parted where their words start the columns they run over");
}

}  // namespace


std::vector<ScreenPass<Layout>> columnPasses()
{
    using P = ScreenPass<Layout>;
    return {
        P("sectionColumns", &sectionColumns),
        P("framedColumns", &framedColumns),
        P("gapColumns", &gapColumns),
        P("settleGapEdges", &settleGapEdges),
        P("dropOverlapColumns", &dropOverlapColumns),
        P("joinLoneHeaders", &joinLoneHeaders),
        P("partTouchingEdges", &partTouchingEdges),
        P("joinCrossedColumns", &joinCrossedColumns),
        P("joinWordSpaceColumns", &joinWordSpaceColumns),
        P("partAlignedGaps", &partAlignedGaps),
        P("partLabelColumns", &partLabelColumns),
        P("partFacingEdges", &partFacingEdges),
        P("partSpannedGaps", &partSpannedGaps),
        P("partColumnStartWords", &partColumnStartWords),
        P("partAlignedNumbers", &partAlignedNumbers),
        P("partCrossedGaps", &partCrossedGaps),
    };
}

}  // namespace VozudOzev
