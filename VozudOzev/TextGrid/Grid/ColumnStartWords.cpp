#include "VozudOzev/TextGrid/Grid/ColumnStartWords.hpp"

#include <cmath>

namespace VozudOzev {

std::vector<size_t> ColumnStartWords::cuts(const std::vector<TextSegment>& words, const std::vector<Band>& columns,
                                           const std::vector<std::optional<Band>>& text, double h,
                                           const Params& params)
{
    if (words.size() < 2 || columns.size() < 2 || text.size() != columns.size() || !(h > 0))
        return {};
    const double left = words.front().bbox.x;
    const double right = words.back().bbox.maxX();
    const double tolerance = params.alignment * h;
    std::vector<size_t> out;
    for (size_t c = 0; c + 1 < columns.size(); ++c) {
        // The edge between columns c and c + 1, where the phrase runs over it.
        const double edge = columns[c].hi;
        if (!(left < edge && edge < right))
            continue;
        if (!text[c] || !text[c + 1])
            return {};
        std::optional<size_t> cut;
        for (size_t k = 1; k < words.size() && !cut; ++k) {
            const BBox& before = words[k - 1].bbox;
            const BBox& word = words[k].bbox;
            if (before.maxX() > word.x || before.maxX() > text[c + 1]->lo + tolerance || word.x < text[c]->hi - tolerance)
                continue;
            if (std::abs(word.x - text[c + 1]->lo) <= tolerance)
                cut = k;
        }
        if (!cut)
            return {};
        if (out.empty() || out.back() < *cut)
            out.push_back(*cut);
    }
    return out;
}

}  // namespace VozudOzev
