#include "VozudOzev/Platform/LetterCase.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace VozudOzev::LetterCase {

namespace {

bool oneOf(const std::string& s, std::string_view letters)
{
    return s.size() == 1 && letters.find(s[0]) != std::string_view::npos;
}

double median(std::vector<double> v)
{
    const auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

// Whether the character's box stands clear of its neighbours', as one glyph's: a reading
// that spread a box over its neighbours tells no glyph's height.
bool glyphBox(const std::vector<DongSign::Symbol>& symbols, size_t i)
{
    return (i == 0 || symbols[i].box.x >= symbols[i - 1].box.maxX() - 1) &&
           (i + 1 == symbols.size() || symbols[i].box.maxX() <= symbols[i + 1].box.x + 1);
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
        word.text[at] != symbols[first].text[0] || !glyphBox(symbols, first))
        return;
    // Small letters with neither ascender, descender nor dot: their height is the x-height.
    std::vector<double> heights;
    std::vector<double> baselines;
    for (size_t i = first + 1; i < symbols.size(); ++i)
        if (oneOf(symbols[i].text, "acemnorsuvwxz") && glyphBox(symbols, i)) {
            heights.push_back(symbols[i].box.h);
            baselines.push_back(symbols[i].box.maxY());
        }
    if (heights.size() < 2)
        return;
    const double xHeight = median(heights);
    const BBox& box = symbols[first].box;
    // A capital stands a third or more over the x-height, less once edges blur; a small
    // letter's own box, a pixel or two.
    const bool capitalTall = box.h >= 1.2 * xHeight && box.h <= 2.0 * xHeight;
    const bool onBaseline = std::abs(box.maxY() - median(baselines)) <= 0.2 * xHeight;
    if (capitalTall && onBaseline)
        word.text[at] = static_cast<char>(word.text[at] - 'a' + 'A');
}

}  // namespace VozudOzev::LetterCase
