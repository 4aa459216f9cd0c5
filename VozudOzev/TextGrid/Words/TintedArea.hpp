#pragma once

#include "VozudOzev/Platform/Image.hpp"

#include <optional>

namespace VozudOzev {

// The page's tinted area, where it is large enough to be read again, with the tint made white.
struct TintedArea {
    int x0 = 0;
    int y0 = 0;
    Image flattened;
    bool ground = false;  // the whole page, its ground made white

    // What makes a tinted area worth reading again.
    struct Rule {
        double minSize = 8;  // pixels across and down a tinted area is read again
        // A second tint covering this share of the first's pixels makes the page one of several
        // shades, read with all of them made background (LightShades).
        double likeShare = 0.5;
        // A page whose ground is a light colour of little chroma over groundShare of it, its
        // channels groundStep darker than white together, hides coloured text (links) darker
        // than the ground but lighter than the black text from the page's reading.
        double groundShare = 0.4;
        double groundStep = 80;
    };
};

// The page's tint, its light shades, or its coloured ground, made white; none where what
// they change is too small to read again.
std::optional<TintedArea> tintedArea(const Image& image, const TintedArea::Rule& p);

}  // namespace VozudOzev
