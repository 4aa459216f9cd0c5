#include "VozudOzev/TextGrid/Grid/AlignedNumberColumns.hpp"
#include "VozudOzev/TextGrid/Grid/ColumnRowWords.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace VozudOzev {

namespace {

using Band = AlignedNumberColumns::Band;
using Params = AlignedNumberColumns::Params;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Characters, counting each UTF-8 sequence once.
size_t charactersOf(std::string_view text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Where the number's decimal point stands: at its last point or comma followed by a digit,
// measured as a share of the box by characters (figures are as wide as each other); else at
// its end.
double pointOf(const TextSegment& w)
{
    const std::string& t = w.text;
    for (size_t i = t.size(); i-- > 0;)
        if ((t[i] == '.' || t[i] == ',') && i + 1 < t.size() && isDigit(t[i + 1])) {
            const double before = static_cast<double>(charactersOf(std::string_view(t).substr(0, i)));
            return w.bbox.x + w.bbox.w * (before + 0.5) / static_cast<double>(charactersOf(t));
        }
    return w.bbox.maxX();
}

// One row's words in one piece of a band.
struct Cell {
    double lo = std::numeric_limits<double>::max();
    double hi = std::numeric_limits<double>::lowest();
    double point = 0;  // of the rightmost word
    bool numbers = true;
    bool group = true;  // one word of three digits, as a number's thousands written apart
    bool lead = true;   // one word of at most three digits, as the thousands before such a group
    size_t words = 0;
    std::string text;

    void add(const TextSegment& w)
    {
        text = words == 0 ? w.text : text + ' ' + w.text;
        if (w.bbox.maxX() > hi)
            point = pointOf(w);
        lo = std::min(lo, w.bbox.x);
        hi = std::max(hi, w.bbox.maxX());
        numbers = numbers && AlignedNumberColumns::isNumber(w.text);
        const bool digits = std::all_of(w.text.begin(), w.text.end(), isDigit);
        group = words == 0 && digits && w.text.size() == 3;
        lead = words == 0 && digits && !w.text.empty() && w.text.size() <= 3;
        ++words;
    }
    bool empty() const { return words == 0; }
};

// The most of xs that lie within tolerance of one another.
size_t largestLinedUp(std::vector<double> xs, double tolerance)
{
    std::sort(xs.begin(), xs.end());
    size_t best = 0;
    for (size_t i = 0, j = 0; j < xs.size(); ++j) {
        while (xs[j] - xs[i] > tolerance)
            ++i;
        best = std::max(best, j - i + 1);
    }
    return best;
}

// Whether most of the piece's cells hold numbers only, not all the same, and line up on
// their starts, ends or points. A label over the column (the top cell, when no number) is
// no value of it.
bool numberColumn(const std::vector<Cell>& piece, double h, const Params& p)
{
    std::vector<double> starts;
    std::vector<double> ends;
    std::vector<double> points;
    std::set<std::string> values;
    size_t numbers = 0;
    size_t labels = 0;
    for (const Cell& c : piece) {
        if (c.empty())
            continue;
        starts.push_back(c.lo);
        ends.push_back(c.hi);
        points.push_back(c.point);
        if (c.numbers)
            values.insert(c.text);
        numbers += c.numbers ? 1 : 0;
        labels += starts.size() == 1 && !c.numbers ? 1 : 0;
    }
    const double cells = static_cast<double>(starts.size());
    if (static_cast<double>(numbers) < p.numberShare * (cells - static_cast<double>(labels)) || values.size() < 2)
        return false;
    const double tolerance = p.alignment * h;
    return static_cast<double>(std::max({largestLinedUp(starts, tolerance), largestLinedUp(ends, tolerance),
                                         largestLinedUp(points, tolerance)})) >= p.alignedShare * cells;
}

// Whether the piece's cells are single words, not numbers, starting in line (type set
// left-aligned starts each at one x), and not the same word row after row (a unit, a
// repeated label).
bool wordColumn(const std::vector<Cell>& piece, double h, const Params& p)
{
    std::vector<double> starts;
    std::map<std::string, size_t> seen;
    size_t words = 0;
    for (const Cell& c : piece) {
        if (c.empty())
            continue;
        starts.push_back(c.lo);
        words += c.words == 1 && !c.numbers ? 1 : 0;
        ++seen[c.text];
    }
    const double cells = static_cast<double>(starts.size());
    size_t most = 0;
    for (const auto& [text, n] : seen)
        most = std::max(most, n);
    return static_cast<double>(words) >= p.numberShare * cells && 2 * most < starts.size() &&
           static_cast<double>(largestLinedUp(starts, p.alignment * h)) >= p.wordAlignedShare * cells;
}

// Every cell on the left at most three digits and every one on the right three: one column of
// numbers whose thousands stand apart.
bool thousandsApart(const std::vector<Cell>& left, const std::vector<Cell>& right)
{
    for (size_t r = 0; r < left.size(); ++r)
        if ((!left[r].empty() && !left[r].lead) || (!right[r].empty() && !right[r].group))
            return false;
    return true;
}

// The blanks no word of any row stands in, wide enough, between the first word's start and
// the last word's end.
std::vector<Band> sharedBlanks(const std::vector<std::vector<const TextSegment*>>& rows, double minWidth)
{
    std::vector<Band> words;
    for (const std::vector<const TextSegment*>& row : rows)
        for (const TextSegment* w : row)
            words.push_back({w->bbox.x, w->bbox.maxX()});
    std::sort(words.begin(), words.end(), [](const Band& a, const Band& b) { return a.lo < b.lo; });
    std::vector<Band> blanks;
    if (words.empty())
        return blanks;
    double reach = words.front().hi;
    for (const Band& w : words) {
        if (w.lo - reach >= minWidth)
            blanks.push_back({reach, w.lo});
        reach = std::max(reach, w.hi);
    }
    return blanks;
}

// The cuts inside one band: rows holds each row's words there, left to right.
std::vector<double> cutsIn(const std::vector<std::vector<const TextSegment*>>& rows, double h, const Params& p)
{
    const std::vector<Band> blanks = sharedBlanks(rows, p.minBlank * h);
    // pieces[k][r]: row r's words between blank k - 1 and blank k.
    std::vector<std::vector<Cell>> pieces(blanks.size() + 1, std::vector<Cell>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (const TextSegment* w : rows[r]) {
            const auto k = std::count_if(blanks.begin(), blanks.end(), [&](const Band& b) { return b.hi <= w->bbox.x; });
            pieces[static_cast<size_t>(k)][r].add(*w);
        }
    std::vector<double> out;
    for (size_t k = 0; k < blanks.size(); ++k) {
        const std::vector<Cell>& left = pieces[k];
        const std::vector<Cell>& right = pieces[k + 1];
        size_t both = 0;
        for (size_t r = 0; r < rows.size(); ++r)
            both += !left[r].empty() && !right[r].empty() ? 1 : 0;
        if (static_cast<double>(both) < p.minRows)
            continue;
        const bool numbers = numberColumn(left, h, p) && numberColumn(right, h, p) && !thousandsApart(left, right);
        if (!numbers && !(wordColumn(left, h, p) && wordColumn(right, h, p)))
            continue;
        out.push_back((blanks[k].lo + blanks[k].hi) / 2);
    }
    return out;
}

}  // namespace

bool AlignedNumberColumns::isNumber(std::string_view text)
{
    size_t digits = 0;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (isDigit(c))
            ++digits;
        else if (u < 0x80 && std::string_view(".,+-%()$'").find(c) == std::string_view::npos)
            return false;
    }
    // Signs written as several bytes (a minus, a currency sign) count once; digits still most.
    return digits > 0 && 2 * digits >= charactersOf(text);
}

std::vector<double> AlignedNumberColumns::cuts(const std::vector<std::vector<TextSegment>>& rows,
                                               const std::vector<Band>& columns, double h, const Params& params)
{
    std::vector<double> out;
    if (!(h > 0))
        return out;
    for (const Band& column : columns) {
        const std::vector<std::vector<const TextSegment*>> in = columnRowWords(rows, column);
        if (static_cast<double>(in.size()) < params.minRows)
            continue;
        const std::vector<double> found = cutsIn(in, h, params);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace VozudOzev
