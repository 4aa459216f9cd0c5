#include "VozudOzev/TextGrid/Grid/StackedRows.hpp"

#include "VozudOzev/TextGrid/Grid/SegmentExtent.hpp"

#include <algorithm>
#include <limits>
#include <optional>

namespace VozudOzev {

namespace {

using Rows = std::vector<std::vector<size_t>>;

// The phrases as lines top to bottom, each left to right: phrases whose middles stand
// within reach of the line's first share it.
Rows linesOf(const std::vector<TextSegment>& segs, std::vector<size_t> phrases, double reach)
{
    std::sort(phrases.begin(), phrases.end(), [&](size_t a, size_t b) { return segs[a].bbox.midY() < segs[b].bbox.midY(); });
    Rows lines;
    for (size_t i : phrases) {
        if (lines.empty() || segs[i].bbox.midY() - segs[lines.back().front()].bbox.midY() > reach)
            lines.emplace_back();
        lines.back().push_back(i);
    }
    for (std::vector<size_t>& line : lines)
        std::sort(line.begin(), line.end(), [&](size_t a, size_t b) { return segs[a].bbox.x < segs[b].bbox.x; });
    return lines;
}

// The header's rows: from the first row under the separator over them to the first row
// under the next separator, which leaves rows under it. {0, 0} where none does.
std::pair<size_t, size_t> headerOf(const std::vector<TextSegment>& segs, const Rows& rows,
                                   const std::vector<double>& separators)
{
    const auto above = [&](double y) {
        return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [&](const std::vector<size_t>& row) {
            return segs[row.front()].bbox.midY() < y;
        }));
    };
    size_t from = 0;
    for (double y : separators) {
        const size_t to = above(y);
        if (to > from && to < rows.size())
            return {from, to};
        from = to;
    }
    return {0, 0};
}

// The stacked labels of a column and the x range of its text.
struct Stack {
    std::vector<size_t> labels;  // top to bottom
    double from = 0;
    double to = std::numeric_limits<double>::infinity();
};

// The one column whose header labels stack a label on each of the header's lines, every
// other label standing alone in its column; none where no column or several stack.
std::optional<Stack> stackOf(const std::vector<TextSegment>& segs, const Rows& lines, double h,
                             const StackedRows::Settings& settings)
{
    std::vector<size_t> labels;
    for (const std::vector<size_t>& line : lines)
        labels.insert(labels.end(), line.begin(), line.end());
    std::sort(labels.begin(), labels.end(), [&](size_t a, size_t b) { return segs[a].bbox.x < segs[b].bbox.x; });
    Rows columns;
    for (size_t i : labels) {
        if (columns.empty() || segs[i].bbox.x - segs[columns.back().front()].bbox.x > settings.align * h)
            columns.emplace_back();
        columns.back().push_back(i);
    }
    std::optional<Stack> out;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].size() == 1)
            continue;
        if (out || columns[c].size() != lines.size())
            return std::nullopt;
        Stack& s = out.emplace();
        s.labels = columns[c];
        std::sort(s.labels.begin(), s.labels.end(), [&](size_t a, size_t b) { return segs[a].bbox.y < segs[b].bbox.y; });
        for (size_t k = 0; k < lines.size(); ++k)
            if (std::find(lines[k].begin(), lines[k].end(), s.labels[k]) == lines[k].end())
                return std::nullopt;
        s.from = std::numeric_limits<double>::infinity();
        for (size_t i : s.labels)
            s.from = std::min(s.from, segs[i].bbox.x - settings.align * h);
        if (c + 1 < columns.size())
            s.to = segs[columns[c + 1].front()].bbox.x - settings.align * h;
    }
    if (out && columns.size() < 2)
        return std::nullopt;
    return out;
}

bool inStack(const TextSegment& s, const Stack& stack)
{
    return s.bbox.x >= stack.from && s.bbox.x < stack.to;
}

// The column's phrases of the row, as lines.
Rows cellLines(const std::vector<TextSegment>& segs, const std::vector<size_t>& row, const Stack& stack, double reach)
{
    std::vector<size_t> cell;
    for (size_t i : row)
        if (inStack(segs[i], stack))
            cell.push_back(i);
    return linesOf(segs, cell, reach);
}

double blankAbove(const std::vector<TextSegment>& segs, const Rows& lines, size_t k)
{
    return SegmentExtent::top(segs, lines[k]) - SegmentExtent::bottom(segs, lines[k - 1]);
}

double heightOf(const std::vector<TextSegment>& segs, const std::vector<size_t>& line)
{
    return SegmentExtent::bottom(segs, line) - SegmentExtent::top(segs, line);
}

// The line opening a cell's second part where the cell's lines change size (a description
// over code set smaller): the parting that leaves the two parts' heights least spread.
size_t sizeChange(const std::vector<TextSegment>& segs, const Rows& lines)
{
    const auto spread = [&](size_t from, size_t to) {
        double mean = 0;
        for (size_t k = from; k < to; ++k)
            mean += heightOf(segs, lines[k]) / static_cast<double>(to - from);
        double out = 0;
        for (size_t k = from; k < to; ++k)
            out += (heightOf(segs, lines[k]) - mean) * (heightOf(segs, lines[k]) - mean);
        return out;
    };
    size_t best = 1;
    double least = std::numeric_limits<double>::infinity();
    for (size_t k = 1; k < lines.size(); ++k)
        if (const double s = spread(0, k) + spread(k, lines.size()); s < least) {
            least = s;
            best = k;
        }
    return best;
}

// The indices of the lines opening each part of a cell after the first: at its widest
// blanks where they stand clearly wider than the others (paragraphs set apart); a cell of
// two parts without so clear a blank parts where its lines change size.
std::vector<size_t> partStarts(const std::vector<TextSegment>& segs, const Rows& lines, size_t parts,
                               double clearBlank)
{
    std::vector<size_t> starts;
    for (size_t k = 1; k < lines.size(); ++k)
        starts.push_back(k);
    std::stable_sort(starts.begin(), starts.end(),
                     [&](size_t a, size_t b) { return blankAbove(segs, lines, a) > blankAbove(segs, lines, b); });
    const bool clear = starts.size() < parts ||
                       blankAbove(segs, lines, starts[parts - 2]) >= clearBlank * blankAbove(segs, lines, starts[parts - 1]);
    if (!clear && parts == 2)
        return {sizeChange(segs, lines)};
    starts.resize(parts - 1);
    std::sort(starts.begin(), starts.end());
    return starts;
}

}  // namespace

int StackedRows::split(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                       const std::vector<double>& separators, const Settings& settings)
{
    if (rows.empty() || !(h > 0))
        return 0;
    const auto [headerFrom, bodyFrom] = headerOf(segs, rows, separators);
    if (bodyFrom == 0 || rows.size() - bodyFrom < settings.minBodyRows)
        return 0;
    // Rules between the body's rows part its cells' parts already.
    const double bodyTop = SegmentExtent::top(segs, rows[bodyFrom]);
    const double bodyBottom = SegmentExtent::bottom(segs, rows.back());
    if (std::any_of(separators.begin(), separators.end(), [&](double y) { return y > bodyTop && y < bodyBottom; }))
        return 0;
    std::vector<size_t> header;
    for (size_t r = headerFrom; r < bodyFrom; ++r)
        header.insert(header.end(), rows[r].begin(), rows[r].end());
    const double reach = settings.sameLine * h;
    const Rows headerLines = linesOf(segs, header, reach);
    const size_t parts = headerLines.size();
    if (parts < 2 || parts > settings.maxParts)
        return 0;
    const std::optional<Stack> stack = stackOf(segs, headerLines, h, settings);
    if (!stack)
        return 0;
    // Each lower label would have fitted after the one above within the column's width.
    double width = -std::numeric_limits<double>::infinity();
    for (size_t r = bodyFrom; r < rows.size(); ++r)
        for (size_t i : rows[r])
            width = inStack(segs[i], *stack) ? std::max(width, segs[i].bbox.maxX()) : width;
    for (size_t k = 1; k < parts; ++k) {
        const BBox& upper = segs[stack->labels[k - 1]].bbox;
        if (upper.maxX() + settings.wordSpace * h + segs[stack->labels[k]].bbox.w > width)
            return 0;
    }
    std::vector<Rows> cells;
    size_t filled = 0;
    size_t parted = 0;
    for (size_t r = bodyFrom; r < rows.size(); ++r) {
        cells.push_back(cellLines(segs, rows[r], *stack, reach));
        filled += cells.back().empty() ? 0 : 1;
        parted += cells.back().size() >= parts ? 1 : 0;
    }
    if (parted == 0 || static_cast<double>(parted) < settings.partedShare * static_cast<double>(filled))
        return 0;
    Rows out(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(headerFrom));
    out.insert(out.end(), headerLines.begin(), headerLines.end());
    for (size_t r = bodyFrom; r < rows.size(); ++r) {
        const Rows& lines = cells[r - bodyFrom];
        if (lines.size() < parts) {
            out.push_back(rows[r]);
            continue;
        }
        // The other columns' cells span the parts: they open the row with the first.
        std::vector<size_t> first;
        for (size_t i : rows[r])
            if (!inStack(segs[i], *stack))
                first.push_back(i);
        const std::vector<size_t> starts = partStarts(segs, lines, parts, settings.clearBlank);
        size_t next = 0;
        std::vector<size_t>* part = &out.emplace_back(std::move(first));
        for (size_t k = 0; k < lines.size(); ++k) {
            if (next < starts.size() && starts[next] == k) {
                part = &out.emplace_back();
                ++next;
            }
            part->insert(part->end(), lines[k].begin(), lines[k].end());
        }
    }
    const int added = static_cast<int>(out.size()) - static_cast<int>(rows.size());
    if (added <= 0)
        return 0;
    rows = std::move(out);
    return added;
}

int StackedRows::split(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows, double h,
                       const std::vector<double>& separators)
{
    return split(segs, rows, h, separators, Settings{});
}

}  // namespace VozudOzev
