#include "VozudOzev/TextGrid/Grid/SparseColumns.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <set>

namespace VozudOzev {

namespace {

using Band = TextGridEngine::Band;
using Row = TextGridEngine::Row;

// A stretch of text between blanks no row crosses, and how many rows hold text in it.
struct Run {
    Band band;
    std::set<size_t> rows;
};

// The stretches of text, parted by blanks at least minBlank wide, of the rows the gaps are
// read from (two phrases or more, as the shared gaps take them).
std::vector<Run> runsOf(const std::vector<Row>& rows, double minBlank)
{
    struct Piece {
        double lo, hi;
        size_t row;
    };
    std::vector<Piece> pieces;
    bool any = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.size() >= 2; });
    for (size_t r = 0; r < rows.size(); ++r)
        if (!any || rows[r].size() >= 2)
            for (const TextSegment& s : rows[r])
                pieces.push_back({s.bbox.x, s.bbox.maxX(), r});
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.lo < b.lo; });
    std::vector<Run> runs;
    for (const Piece& p : pieces) {
        if (runs.empty() || p.lo - runs.back().band.hi >= minBlank)
            runs.push_back({{p.lo, p.hi}, {}});
        runs.back().band.hi = std::max(runs.back().band.hi, p.hi);
        runs.back().rows.insert(p.row);
    }
    return runs;
}

// Long phrases of two columns reaching into the blank between them may overlap there in
// enough rows to read as ink: a column holds phrases whose middles stand in its band (to the
// middles of the gaps either side), in more rows than the gaps let stray. One that does not
// is joined to the neighbour it stands closer to.
std::vector<Band> withCentredText(std::vector<Band> raw, const std::vector<Row>& rows)
{
    const std::vector<const Row*> used = TextGridEngine::rowsOfGaps(rows);
    const int stray = TextGridEngine::strayRows(used.size());
    auto centred = [&](size_t i) {
        const double lo = i == 0 ? -std::numeric_limits<double>::infinity() : (raw[i - 1].hi + raw[i].lo) / 2;
        const double hi = i + 1 == raw.size() ? std::numeric_limits<double>::infinity() : (raw[i].hi + raw[i + 1].lo) / 2;
        return std::count_if(used.begin(), used.end(), [&](const Row* row) {
            return std::any_of(row->begin(), row->end(),
                               [&](const TextSegment& s) { return lo <= s.bbox.midX() && s.bbox.midX() < hi; });
        });
    };
    bool anyCentred = false;
    for (size_t i = 0; i < raw.size(); ++i)
        anyCentred = anyCentred || centred(i) > stray;
    for (size_t i = 0; anyCentred && raw.size() >= 2 && i < raw.size();) {
        if (centred(i) > stray) {
            ++i;
            continue;
        }
        const bool left = i + 1 == raw.size() || (i > 0 && raw[i].lo - raw[i - 1].hi <= raw[i + 1].lo - raw[i].hi);
        const size_t into = left ? i - 1 : i + 1;
        raw[into] = {std::min(raw[into].lo, raw[i].lo), std::max(raw[into].hi, raw[i].hi)};
        raw.erase(raw.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
    }
    return raw;
}

}  // namespace

std::vector<TextGridEngine::Band> SparseColumns::fromGaps(const std::vector<Row>& rows, const BBox& extent,
                                                          double minGap, double h, int& added, const Params& params)
{
    std::vector<Band> raw = TextGridEngine::rawColumns(rows, extent, minGap);
    if (raw.empty())
        return {};
    raw = withCentredText(std::move(raw), rows);
    // Text clear of every column the shared gaps found, in enough rows.
    const std::vector<Run> runs = runsOf(rows, std::max(minGap, params.minBlank * h));
    // Of each column added, the stretches of text either side of it.
    std::vector<std::pair<std::optional<Band>, std::optional<Band>>> beside;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const bool labelAlone = params.emptyUnderLabel && run.rows == std::set<size_t>{0};
        const double wide = params.loneBlank * h;
        const bool farAlone = run.rows.size() == 1 && i > 0 && (run.band.lo - runs[i - 1].band.hi >= wide) &&
                              (i + 1 == runs.size() || runs[i + 1].band.lo - run.band.hi >= wide);
        if (static_cast<double>(run.rows.size()) < params.minRows && !labelAlone && !farAlone)
            continue;
        if (std::any_of(raw.begin(), raw.end(), [&](const Band& b) { return b.lo < run.band.hi && run.band.lo < b.hi; }))
            continue;
        raw.push_back(run.band);
        beside.push_back({i > 0 ? std::optional<Band>(runs[i - 1].band) : std::nullopt,
                          i + 1 < runs.size() ? std::optional<Band>(runs[i + 1].band) : std::nullopt});
        ++added;
    }
    // The shared gaps leave out the text of a few rows, which may run on close to such a
    // column: the columns beside it reach as far as the text beside its blank.
    const size_t found = raw.size() - beside.size();
    for (size_t k = 0; k < beside.size(); ++k) {
        const auto& [left, right] = beside[k];
        const Band run = raw[found + k];
        Band* before = nullptr;
        Band* after = nullptr;
        for (size_t j = 0; j < found; ++j) {
            if (raw[j].hi <= run.lo && (!before || raw[j].hi > before->hi))
                before = &raw[j];
            if (raw[j].lo >= run.hi && (!after || raw[j].lo < after->lo))
                after = &raw[j];
        }
        // Only where that text is the neighbour's own, not another column added.
        if (before && left && left->lo < before->hi && before->hi < left->hi)
            before->hi = left->hi;
        if (after && right && right->hi > after->lo && after->lo > right->lo)
            after->lo = right->lo;
    }
    std::sort(raw.begin(), raw.end(), [](const Band& a, const Band& b) { return a.lo < b.lo; });
    return TextGridEngine::bandsBetween(raw, extent);
}

}  // namespace VozudOzev
