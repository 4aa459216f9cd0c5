/*
 * Estimates a monospace pitch from each word's character count and ink width. It takes the median
 * slope between pairs of words whose lengths differ enough, then the median shortfall of ink from
 * the cells.
 */
#include "VozudOzev/TextGrid/Words/CellPitch.hpp"

#include "VozudOzev/Model/Median.hpp"

#include <algorithm>

namespace VozudOzev {

std::optional<CellPitch> CellPitch::fit(std::vector<std::pair<size_t, double>> words, const Tuning& t)
{
    // Longest first, so the resize keeps the longest maxWords words; a maxWords below zero keeps
    // none.
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    words.resize(std::min(words.size(), static_cast<size_t>(std::max(0.0, t.maxWords))));
    std::vector<double> slopes;
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j)
            if (static_cast<double>(words[i].first) >= static_cast<double>(words[j].first) + t.minApart)
                slopes.push_back((words[i].second - words[j].second) /
                                 static_cast<double>(words[i].first - words[j].first));
    if (slopes.empty() || static_cast<double>(slopes.size()) < t.minPairs)
        return std::nullopt;
    CellPitch out;
    out.pitch = upperMedian(slopes);
    std::vector<double> room;
    for (const auto& [n, w] : words)
        room.push_back(static_cast<double>(n) * out.pitch - w);
    out.sideRoom = upperMedian(room);
    return out;
}

}  // namespace VozudOzev
