/*
 * Finds the boxes of all-digit cells wider than their digits need: the median width per digit and
 * the median height come from cells of at least minDigits digits. No box is returned when fewer
 * than minSamples samples, or none, exist.
 */
#include "VozudOzev/TextGrid/Grid/WideNumbers.hpp"

#include <algorithm>

namespace VozudOzev {

namespace {

// How many characters the text has when all are ASCII digits; 0 otherwise.
int plainDigits(const std::string& text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return static_cast<int>(text.size());
}

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

}  // namespace

std::vector<BBox> WideNumbers::find(const Table& table, const Tuning& p)
{
    std::vector<double> widths;
    std::vector<double> heights;
    for (const Cell& c : table.cells)
        if (const int n = plainDigits(c.text); n >= p.minDigits && c.bbox && c.bbox->w > 0) {
            // A cell of four digits 40 pixels wide gives 10 per digit.
            widths.push_back(c.bbox->w / n);
            heights.push_back(c.bbox->h);
        }
    if (static_cast<double>(widths.size()) < std::max(p.minSamples, 1.0))
        return {};
    const double digit = median(widths);
    const double height = median(heights);
    std::vector<BBox> wide;
    for (const Cell& c : table.cells)
        if (const int n = plainDigits(c.text);
            n > 0 && c.bbox && c.bbox->h <= p.maxHeight * height && c.bbox->w >= (n + p.room) * digit)
            wide.push_back(*c.bbox);
    return wide;
}

}  // namespace VozudOzev
