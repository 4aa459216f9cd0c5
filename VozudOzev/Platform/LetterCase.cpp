#include "VozudOzev/Platform/LetterCase.hpp"

#include "VozudOzev/Model/Median.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace VozudOzev::LetterCase {

namespace {

bool oneOf(const std::string& s, std::string_view letters)
{
    return s.size() == 1 && letters.find(s[0]) != std::string_view::npos;
}

}  // namespace

void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols)
{
    // Marks read before the word (a cell's edge as "|", a quote) are passed over.
    size_t first = 0;
    size_t at = 0;
    while (first < symbols.size() && oneOf(symbols[first].text, "|([\"'")) {
        at += symbols[first].text.size();
        ++first;
    }
    if (symbols.size() < first + 3 || !oneOf(symbols[first].text, "cosuvwxz") || at >= word.text.size() ||
        word.text[at] != symbols[first].text[0] || !DongSign::boxOfItsOwn(symbols, first))
        return;
    // Small letters with neither ascender, descender nor dot: their height is the x-height.
    std::vector<double> heights;
    std::vector<double> baselines;
    for (size_t i = first + 1; i < symbols.size(); ++i)
        if (oneOf(symbols[i].text, "acemnorsuvwxz") && DongSign::boxOfItsOwn(symbols, i)) {
            heights.push_back(symbols[i].box.h);
            baselines.push_back(symbols[i].box.maxY());
        }
    if (heights.size() < 2)
        return;
    const double xHeight = upperMedian(heights);
    const BBox& box = symbols[first].box;
    // A capital stands a third or more over the x-height, less once edges blur; a small
    // letter's own box, a pixel or two.
    const bool capitalTall = box.h >= 1.2 * xHeight && box.h <= 2.0 * xHeight;
    const bool onBaseline = std::abs(box.maxY() - upperMedian(baselines)) <= 0.2 * xHeight;
    if (capitalTall && onBaseline)
        word.text[at] = static_cast<char>(word.text[at] - 'a' + 'A');
}

}  // namespace VozudOzev::LetterCase
