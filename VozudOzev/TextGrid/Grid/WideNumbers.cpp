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

}  // namespace

std::vector<BBox> WideNumbers::find(const Table& table, const Tuning& p)
{
    std::vector<double> widths;
    for (const Cell& c : table.cells)
        if (const int n = plainDigits(c.text); n >= p.minDigits && c.bbox && c.bbox->w > 0)
            widths.push_back(c.bbox->w / n);
    if (static_cast<double>(widths.size()) < std::max(p.minSamples, 1.0))
        return {};
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    const double digit = widths[widths.size() / 2];
    std::vector<BBox> wide;
    for (const Cell& c : table.cells)
        if (const int n = plainDigits(c.text); n > 0 && c.bbox && c.bbox->w >= (n + p.room) * digit)
            wide.push_back(*c.bbox);
    return wide;
}

}  // namespace VozudOzev
