#pragma once

#include "VozudOzev/Platform/Image.hpp"

#include <array>
#include <optional>

namespace VozudOzev {

// Cells filled with a light colour (a report's shaded stub column and header) hold dark
// text that the page's one threshold reads badly: between the white page and the tint it
// falls on the wrong side. Redrawn with the tint as white, the text stands alone on a plain
// page.
struct TintedBackground {
    struct Settings {
        int chroma = 40;         // a tint's channels differ by this much at least
        int lightness = 150;     // and its lightest channel is at least this light
        double share = 0.05;     // of the image's pixels, at least, to be worth a reading
        int tolerance = 40;      // summed channel difference within which a pixel is page or tint
        double inkGain = 1.5;    // how dark a pixel's difference from both makes it
    };

    // The commonest light tint of the image, in steps of 8 per channel; nothing when no tint
    // covers the share.
    static std::optional<std::array<int, 3>> tintOf(const Image& image, const Settings& settings);

    // The image with the tint and the white page both white, everything else as dark as it
    // stands apart from the nearer of the two.
    static Image flattened(const Image& image, const std::array<int, 3>& tint, const Settings& settings);

    // The bounding box of the tinted pixels: x0, y0, x1, y1 (exclusive).
    static std::array<int, 4> extentOf(const Image& image, const std::array<int, 3>& tint, const Settings& settings);
};

}  // namespace VozudOzev
