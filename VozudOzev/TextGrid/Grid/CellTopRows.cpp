#include "VozudOzev/TextGrid/Grid/CellTopRows.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace VozudOzev {

namespace {

// The grid's row lines top to bottom: rules within sameRule of each other are one.
std::vector<double> gridLines(const std::vector<CellTopRows::Rule>& rules, double h,
                              const CellTopRows::Settings& settings)
{
    std::vector<double> ys;
    for (const CellTopRows::Rule& rule : rules)
        ys.push_back(rule.y);
    std::sort(ys.begin(), ys.end());
    std::vector<double> out;
    for (double y : ys)
        if (out.empty() || y - out.back() > settings.sameRule * h)
            out.push_back(y);
    return out;
}

// The band y stands in: how many grid lines lie above it.
int bandOf(const std::vector<double>& lines, double y)
{
    return static_cast<int>(std::lower_bound(lines.begin(), lines.end(), y) - lines.begin());
}

// The lowest rule above the phrase's middle drawn over most of its width (its cell's top),
// or the highest under it (its cell's bottom).
std::optional<double> cellRule(const TextSegment& s, const std::vector<CellTopRows::Rule>& rules, bool above,
                               const CellTopRows::Settings& settings)
{
    std::optional<double> found;
    for (const CellTopRows::Rule& rule : rules) {
        const double over = std::min(rule.x1, s.bbox.maxX()) - std::max(rule.x0, s.bbox.x);
        if (over < settings.cover * s.bbox.w || (rule.y < s.bbox.midY()) != above)
            continue;
        if (!found || (above ? rule.y > *found : rule.y < *found))
            found = rule.y;
    }
    return found;
}

// The nearest phrase over s between y0 and y1, or the nearest under it, stands further
// from it than a cell's lines.
bool apartInCell(const std::vector<TextSegment>& segs, const TextSegment& s, double y0, double y1, double h,
                 const CellTopRows::Settings& settings)
{
    double over = std::numeric_limits<double>::infinity();
    double under = std::numeric_limits<double>::infinity();
    for (const TextSegment& q : segs) {
        if (q.bbox.maxX() <= s.bbox.x || s.bbox.maxX() <= q.bbox.x || q.bbox.y < y0 || q.bbox.maxY() > y1)
            continue;
        if (q.bbox.maxY() <= s.bbox.midY() && q.bbox.midY() < s.bbox.y)
            over = std::min(over, s.bbox.y - q.bbox.maxY());
        if (q.bbox.y >= s.bbox.midY() && q.bbox.midY() > s.bbox.maxY())
            under = std::min(under, q.bbox.y - s.bbox.maxY());
    }
    const double most = settings.lineGap * h;
    return (std::isfinite(over) && over > most) || (std::isfinite(under) && under > most);
}

// The cell's text set at its top or centred in it, not at its foot (a sheet's header cell
// set at the bottom of its rows is another pass's).
bool setHigh(const std::vector<TextSegment>& segs, const TextSegment& s, double top, double bottom, int opens,
             const std::vector<double>& lines, double h, const CellTopRows::Settings& settings)
{
    double y0 = s.bbox.y;
    double y1 = s.bbox.maxY();
    for (const TextSegment& q : segs)
        if (q.bbox.x < s.bbox.maxX() && s.bbox.x < q.bbox.maxX() && q.bbox.y >= top && q.bbox.maxY() <= bottom) {
            y0 = std::min(y0, q.bbox.y);
            y1 = std::max(y1, q.bbox.maxY());
        }
    return bandOf(lines, y0) <= opens || std::abs((y0 + y1) / 2 - (top + bottom) / 2) <= settings.centred * h;
}

// A changed row's phrases line by line, top to bottom, each line left to right: phrases
// that joined it from other rows read in their place.
void readingOrder(const std::vector<TextSegment>& segs, std::vector<size_t>& row, const CellTopRows::Settings& settings)
{
    std::vector<std::vector<size_t>> lines;
    for (size_t i : row) {
        const BBox& b = segs[i].bbox;
        const auto same = [&](const std::vector<size_t>& line) {
            const BBox& a = segs[line.front()].bbox;
            return std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y) >= settings.sameLine * std::min(a.h, b.h);
        };
        if (const auto line = std::find_if(lines.begin(), lines.end(), same); line != lines.end())
            line->push_back(i);
        else
            lines.push_back({i});
    }
    std::stable_sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
        return segs[a.front()].bbox.y < segs[b.front()].bbox.y;
    });
    row.clear();
    for (std::vector<size_t>& line : lines) {
        std::stable_sort(line.begin(), line.end(), [&](size_t a, size_t b) { return segs[a].bbox.x < segs[b].bbox.x; });
        row.insert(row.end(), line.begin(), line.end());
    }
}

// The runs that close cells: from a column edge to a column edge, through no phrase.
std::vector<CellTopRows::Rule> cellRules(const std::vector<TextSegment>& segs, const std::vector<CellTopRows::Rule>& runs,
                                         const std::vector<double>& edges, double h,
                                         const CellTopRows::Settings& settings)
{
    const auto atEdge = [&](double x) {
        return std::any_of(edges.begin(), edges.end(), [&](double e) { return std::abs(e - x) <= settings.edgeReach * h; });
    };
    // Through a phrase, or under it from its start to its end (a link filling its cell).
    const double reach = settings.edgeReach * h;
    const auto through = [&](const CellTopRows::Rule& run) {
        return std::any_of(segs.begin(), segs.end(), [&](const TextSegment& s) {
            const bool across = s.bbox.y <= run.y && run.y <= s.bbox.maxY() && s.bbox.x < run.x1 && run.x0 < s.bbox.maxX();
            const bool underline = s.bbox.midY() < run.y && run.y <= s.bbox.maxY() + reach &&
                                   std::abs(s.bbox.x - run.x0) <= reach && std::abs(s.bbox.maxX() - run.x1) <= reach;
            return across || underline;
        });
    };
    std::vector<CellTopRows::Rule> out;
    for (const CellTopRows::Rule& run : runs)
        if (atEdge(run.x0) && atEdge(run.x1) && !through(run))
            out.push_back(run);
    return out;
}

}  // namespace

int CellTopRows::regroup(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows,
                         const std::vector<Rule>& runs, const std::vector<double>& edges, double h,
                         const Drawn& drawn, const Settings& settings)
{
    const std::vector<Rule> rules = cellRules(segs, runs, edges, h, settings);
    const std::vector<double> lines = gridLines(rules, h, settings);
    if (lines.size() < 2 || rows.size() < 2)
        return 0;
    // Each phrase's cell: the band it opens in, when it spans bands; the first row of
    // each band.
    std::map<size_t, int> spanning;
    for (const std::vector<size_t>& row : rows)
        for (size_t i : row) {
            const std::optional<double> top = cellRule(segs[i], rules, true, settings);
            const std::optional<double> bottom = cellRule(segs[i], rules, false, settings);
            if (!top || !bottom)
                continue;
            const BBox& b = segs[i].bbox;
            const double clear = settings.clearRule * h;
            if (drawn(b, *top + clear, b.y) || drawn(b, b.maxY(), *bottom - clear) ||
                apartInCell(segs, segs[i], *top, *bottom, h, settings))
                continue;
            const int opens = bandOf(lines, *top + settings.sameRule * h);
            if (!setHigh(segs, segs[i], *top, *bottom, opens, lines, h, settings))
                continue;
            const int closes = bandOf(lines, *bottom - settings.sameRule * h);
            // A cell's one line centred on a rule its column leaves out stands in both rows:
            // the rows' own passes place it.
            const double mid = segs[i].bbox.midY();
            const bool alone = std::none_of(segs.begin(), segs.end(), [&](const TextSegment& q) {
                return &q != &segs[i] && q.bbox.x < b.maxX() && b.x < q.bbox.maxX() && q.bbox.y >= *top &&
                       q.bbox.maxY() <= *bottom && (q.bbox.maxY() <= b.y || q.bbox.y >= b.maxY());
            });
            const bool onLine = alone && std::any_of(lines.begin(), lines.end(), [&](double y) {
                return y > *top && y < *bottom && std::abs(y - mid) <= settings.onRule * h;
            });
            if (opens < closes && opens <= bandOf(lines, mid) && !onLine)
                spanning[i] = opens;
        }
    // A band's first row: the first holding a cell of that band alone, else any text in it.
    std::map<int, size_t> firstRow;
    for (bool alone : {true, false})
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t i : rows[r])
                if (!alone || !spanning.contains(i))
                    firstRow.try_emplace(bandOf(lines, segs[i].bbox.midY()), r);
    // Rows keyed by band, then by the row they were: a phrase of a cell spanning bands
    // joins its first band's first row, and the rest of its row parts by band.
    std::map<std::pair<int, size_t>, std::vector<size_t>> keyed;
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool parts = std::any_of(rows[r].begin(), rows[r].end(), [&](size_t i) { return spanning.contains(i); });
        int band = static_cast<int>(lines.size());
        for (size_t i : rows[r])
            band = std::min(band, bandOf(lines, segs[i].bbox.midY()));
        for (size_t i : rows[r]) {
            std::pair<int, size_t> key{parts ? bandOf(lines, segs[i].bbox.midY()) : band, r};
            if (const auto cell = spanning.find(i); cell != spanning.end() && firstRow.contains(cell->second))
                key = {cell->second, firstRow[cell->second]};
            keyed[key].push_back(i);
        }
    }
    std::vector<std::vector<size_t>> out;
    for (auto& [key, row] : keyed)
        out.push_back(std::move(row));
    if (out == rows)
        return 0;
    int moved = 0;
    for (const std::vector<size_t>& row : rows)
        moved += std::find(out.begin(), out.end(), row) == out.end() ? static_cast<int>(row.size()) : 0;
    for (std::vector<size_t>& row : out)
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            readingOrder(segs, row, settings);
    rows = std::move(out);
    return std::max(moved, 1);
}

int CellTopRows::regroup(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows,
                         const std::vector<Rule>& rules, const std::vector<double>& edges, double h,
                         const Drawn& drawn)
{
    return regroup(segs, rows, rules, edges, h, drawn, Settings{});
}

}  // namespace VozudOzev
