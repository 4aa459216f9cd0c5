#include "VozudOzev/TextGrid/Grid/LabelColumns.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace VozudOzev {

namespace {

using Row = TextGridEngine::Row;

// Each row's words left to right.
std::vector<Row> wordsOf(const std::vector<std::vector<Row>>& rows)
{
    std::vector<Row> out;
    for (const std::vector<Row>& row : rows) {
        Row& words = out.emplace_back();
        for (const Row& phrase : row)
            words.insert(words.end(), phrase.begin(), phrase.end());
        std::sort(words.begin(), words.end(),
                  [](const TextSegment& a, const TextSegment& b) { return a.bbox.x < b.bbox.x; });
    }
    return out;
}

// A row parted at x: how many of its words stand left of the word starting there, none
// where no word starts there.
std::optional<size_t> labelWords(const Row& words, double x, double tolerance)
{
    for (size_t i = 0; i < words.size(); ++i)
        if (std::abs(words[i].bbox.x - x) <= tolerance)
            return i;
    return std::nullopt;
}

bool oneLine(const Row& words, double reach)
{
    return std::all_of(words.begin(), words.end(), [&](const TextSegment& w) {
        return std::abs(w.bbox.midY() - words.front().bbox.midY()) <= reach;
    });
}

std::string textOf(const Row& words, size_t from, size_t to)
{
    std::string text;
    for (size_t i = from; i < to; ++i)
        text += words[i].text + ' ';
    return text;
}

bool allSame(const std::vector<std::string>& v)
{
    return std::all_of(v.begin(), v.end(), [&](const std::string& s) { return s == v.front(); });
}

// One line each, as many as a few labelled rows hold; their words left to right.
std::optional<std::vector<Row>> labelRows(const std::vector<std::vector<Row>>& rows, double h,
                                          const LabelColumns::Params& params)
{
    if (static_cast<double>(rows.size()) < params.minRows || static_cast<double>(rows.size()) > params.maxRows)
        return std::nullopt;
    std::vector<Row> words = wordsOf(rows);
    if (std::any_of(words.begin(), words.end(),
                    [&](const Row& row) { return row.empty() || !oneLine(row, params.lineReach * h); }))
        return std::nullopt;
    return words;
}

// The rows parted at x read as labels and values: every row has a value starting there after
// a short label or none, labels and values differ between rows, and a row without a label or
// enough labels ending in a colon show it is a column.
std::optional<double> cutAt(const std::vector<Row>& words, double x, double h, const LabelColumns::Params& p)
{
    std::vector<std::string> labels;
    std::vector<std::string> values;
    int unlabelled = 0;
    int colons = 0;
    double labelEnd = std::numeric_limits<double>::lowest();
    for (const Row& row : words) {
        const std::optional<size_t> k = labelWords(row, x, p.alignment * h);
        if (!k || static_cast<double>(*k) > p.maxWords)
            return std::nullopt;
        labels.push_back(textOf(row, 0, *k));
        values.push_back(textOf(row, *k, row.size()));
        if (*k == 0) {
            ++unlabelled;
            continue;
        }
        labelEnd = std::max(labelEnd, row[*k - 1].bbox.maxX());
        colons += row[*k - 1].text.ends_with(':') ? 1 : 0;
    }
    const int labelled = static_cast<int>(words.size()) - unlabelled;
    if (labelled == 0 || allSame(labels) || allSame(values))
        return std::nullopt;
    if (unlabelled == 0 && static_cast<double>(colons) < p.colonShare * static_cast<double>(labelled))
        return std::nullopt;
    return (labelEnd + x) / 2;
}

}  // namespace

std::optional<double> LabelColumns::cut(const std::vector<std::vector<Row>>& rows, double h, const Params& params)
{
    const std::optional<std::vector<Row>> words = labelRows(rows, h, params);
    if (!words)
        return std::nullopt;
    // The values start at a word of the first row after at most maxWords; the leftmost that
    // reads so is the labels' end.
    const Row& first = words->front();
    for (size_t i = 0; i < first.size() && static_cast<double>(i) <= params.maxWords; ++i)
        if (const std::optional<double> x = cutAt(*words, first[i].bbox.x, h, params))
            return x;
    return std::nullopt;
}

std::optional<double> LabelColumns::colonCut(const std::vector<std::vector<Row>>& rows, double h, const Params& params)
{
    const std::optional<std::vector<Row>> words = labelRows(rows, h, params);
    if (!words)
        return std::nullopt;
    std::vector<std::string> labels;
    std::vector<std::string> values;
    double labelEnd = std::numeric_limits<double>::lowest();
    double valueStart = std::numeric_limits<double>::max();
    for (const Row& row : *words) {
        size_t k = 0;
        while (k + 1 < row.size() && static_cast<double>(k) < params.maxWords && !row[k].text.ends_with(':'))
            ++k;
        if (k + 1 >= row.size() || !row[k].text.ends_with(':'))
            return std::nullopt;
        labels.push_back(textOf(row, 0, k + 1));
        values.push_back(textOf(row, k + 1, row.size()));
        labelEnd = std::max(labelEnd, row[k].bbox.maxX());
        valueStart = std::min(valueStart, row[k + 1].bbox.x);
    }
    if (allSame(labels) || allSame(values) || labelEnd >= valueStart)
        return std::nullopt;
    return (labelEnd + valueStart) / 2;
}

}  // namespace VozudOzev
