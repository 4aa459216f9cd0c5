#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace VozudOzev {

// Where the recogniser parts a grey page into ink and background: one level chosen from the
// grey histogram of what it is given (Otsu's method), and which side holds the fewer pixels.
// A band of a page has a histogram of its own and read alone is parted elsewhere: its
// letters' edges, and so the boxes its lines are cut out by, come out otherwise. Background
// rows added under a band move its level without changing what it shows.
struct GreyThreshold {
    int level = -1;  // levels at or below are one side; -1: the histogram has one level
    bool fewerBelow = false;

    bool operator==(const GreyThreshold&) const = default;

    using Histogram = std::array<std::int64_t, 256>;

    static GreyThreshold of(const Histogram& histogram);

    // Grey levels of rows [top, bottom) of a page `width` pixels wide, with `extra` more
    // pixels of the background (its margins).
    static Histogram histogram(const std::vector<std::uint8_t>& grey, int width, int top, int bottom,
                               std::int64_t extra, int background);

    // Rows of one grey level added under a band.
    struct Filler {
        int rows = 0;
        int level = 0;
    };

    // The fewest rows of `rowPixels` pixels, at most maxRows, that bring the histogram's
    // threshold to `wanted`: of the background (which raises the level) or of a light grey
    // between the wanted level and the background (which lowers it), both background once
    // parted; no rows when none does.
    static Filler fillerToMatch(const Histogram& histogram, const GreyThreshold& wanted, int background,
                                std::int64_t rowPixels, int maxRows);
};

}  // namespace VozudOzev
