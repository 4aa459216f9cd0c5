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

PageHeights pageHeights(const std::vector<std::vector<DongSign::Symbol>>& words, const LoneShape& shape)
{
    std::vector<double> small;
    std::vector<double> capitals;
    for (const auto& symbols : words) {
        // A lone letter is what is to be told: it does not measure the page.
        if (symbols.size() < 2)
            continue;
        for (size_t i = 0; i < symbols.size(); ++i) {
            if (!DongSign::boxOfItsOwn(symbols, i))
                continue;
            if (oneOf(symbols[i].text, "acemnorsuvwxz"))
                small.push_back(symbols[i].box.h);
            else if (oneOf(symbols[i].text, "ABCDEFGHIKLMNOPRSTUVWXYZ"))
                capitals.push_back(symbols[i].box.h);
        }
    }
    PageHeights heights;
    if (static_cast<int>(small.size()) >= shape.minLetters)
        heights.xHeight = upperMedian(small);
    if (static_cast<int>(capitals.size()) >= shape.minLetters)
        heights.capital = upperMedian(capitals);
    return heights;
}

void restoreLone(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const PageHeights& heights,
                 const LoneShape& shape)
{
    if (symbols.size() != 1 || word.text.size() != 1 || !oneOf(symbols[0].text, "cosuvwxz") ||
        word.text != symbols[0].text || heights.xHeight <= 0 || heights.capital <= 0)
        return;
    const double h = symbols[0].box.h;
    const bool overX = h >= shape.minOverX * heights.xHeight && h <= shape.maxOverX * heights.xHeight;
    const bool capitalHigh = std::abs(h - heights.capital) <= shape.capitalSlack * heights.capital;
    if (overX && capitalHigh)
        word.text[0] = static_cast<char>(word.text[0] - 'a' + 'A');
}

}  // namespace VozudOzev::LetterCase
