#include "VozudOzev/TextGrid/Words/TintedArea.hpp"
#include "VozudOzev/Platform/LightShades.hpp"
#include "VozudOzev/Platform/PreparedPage.hpp"
#include "VozudOzev/TextGrid/Words/TintedBackground.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace VozudOzev {

namespace {

// Pixels of the image within the settings' tolerance of the tint, made white.
long whitenTint(Image& image, const std::array<int, 3>& tint, const TintedBackground::Settings& settings)
{
    long n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* q = image.pixel(x, y);
            if (std::abs(q[0] - tint[0]) + std::abs(q[1] - tint[1]) + std::abs(q[2] - tint[2]) <= settings.tolerance) {
                q[0] = q[1] = q[2] = 255;
                ++n;
            }
        }
    return n;
}

// Whether the page's shaded cells split between two tints of like extent (a grid coloured
// by value): with one tint made white, the other would read as dark.
bool twoTints(const Image& image, const std::array<int, 3>& tint, const TintedBackground::Settings& settings,
              double likeShare)
{
    Image rest = image;
    const long first = whitenTint(rest, tint, settings);
    const std::optional<std::array<int, 3>> other = TintedBackground::tintOf(rest, settings);
    return other && static_cast<double>(whitenTint(rest, *other, settings)) >= likeShare * static_cast<double>(first);
}

// The whole page with its ground made white, where the ground is a light colour of little
// chroma, dark enough for coloured text to pass for ground in the page's reading.
std::optional<TintedArea> groundArea(const Image& image, const TintedArea::Rule& p)
{
    TintedBackground::Settings settings;
    settings.chroma = 0;
    settings.share = p.groundShare;
    const std::optional<std::array<int, 3>> ground = TintedBackground::tintOf(image, settings);
    if (!ground || 3 * 255 - ((*ground)[0] + (*ground)[1] + (*ground)[2]) < p.groundStep)
        return std::nullopt;
    return TintedArea{0, 0, TintedBackground::flattened(image, *ground, TintedBackground::Settings{}), true};
}

// The pixels of a grey copy of the image that differ from its grey: x0, y0, x1, y1
// (end-exclusive), empty when none do.
std::array<int, 4> changedExtent(const Image& image, const Image& flat)
{
    const std::vector<std::uint8_t> grey = image.grey();
    std::array<int, 4> e{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (grey[static_cast<size_t>(y) * image.width + x] != *flat.pixel(x, y)) {
                e = {std::min(e[0], x), std::min(e[1], y), std::max(e[2], x + 1), std::max(e[3], y + 1)};
            }
    return e;
}

}  // namespace

std::optional<TintedArea> tintedArea(const Image& image, const TintedArea::Rule& p)
{
    const TintedBackground::Settings settings;
    const std::optional<std::array<int, 3>> tint = TintedBackground::tintOf(image, settings);
    if (tint && !twoTints(image, *tint, settings, p.likeShare)) {
        const auto [x0, y0, x1, y1] = TintedBackground::extentOf(image, *tint, settings);
        if (x1 - x0 < p.minSize || y1 - y0 < p.minSize)
            return std::nullopt;
        return TintedArea{x0, y0, TintedBackground::flattened(image.cropped(x0, y0, x1, y1), *tint, settings)};
    }
    // Greys, and tints of like extent, all at once, each against its own grey. Like a tint,
    // they are read again only where what they change is minSize across and down: a bold
    // glyph's own grey ("MM") taken for a shade is no shaded cell, and the page read again
    // whole for it took as long as its first reading.
    if (std::optional<Image> flat = PreparedPage::shadesFlattened(image, LightShades::Tuning{})) {
        const auto [x0, y0, x1, y1] = changedExtent(image, *flat);
        if (x1 - x0 < p.minSize || y1 - y0 < p.minSize)
            return std::nullopt;
        return TintedArea{0, 0, std::move(*flat)};
    }
    return groundArea(image, p);
}

}  // namespace VozudOzev
