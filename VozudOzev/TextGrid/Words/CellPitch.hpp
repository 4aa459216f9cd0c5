#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace VozudOzev {

// Monospace words are as wide as their cells less the blank beside their end glyphs, so a
// word's width over its characters falls short of the pitch, short words most. Width grows
// with length by exactly one pitch a character, whatever the end glyphs.
struct CellPitch {
    struct Tuning {
        double minApart = 4;    // characters between two words' lengths, at least
        double minPairs = 12;   // pairs of words measured, at least
        double maxWords = 400;  // the longest words measured, at most
    };

    double pitch = 0;
    double sideRoom = 0;  // what a word's ink falls short of its cells, in the median

    // From the characters and ink width of each word: the median slope between words of
    // clearly different lengths. None when too few pairs are.
    static std::optional<CellPitch> fit(std::vector<std::pair<size_t, double>> words, const Tuning& t);
};

}  // namespace VozudOzev
