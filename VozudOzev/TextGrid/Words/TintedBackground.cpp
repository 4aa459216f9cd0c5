/*
 * Finds a page's commonest light coloured tint, then uses it two ways: flattened redraws the image
 * in grey with both the tint and white turned white, and extentOf bounds the pixels near the tint.
 * Both take the tint tintOf returns, with the same tolerance deciding what counts as tint.
 */
#include "VozudOzev/TextGrid/Words/TintedBackground.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace VozudOzev {

namespace {

// Sum of the three channel differences, from 0 to 765; tolerance is compared against this.
int distance(const std::uint8_t* p, const std::array<int, 3>& c)
{
    return std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]);
}

}  // namespace

std::optional<std::array<int, 3>> TintedBackground::tintOf(const Image& image, const Settings& settings)
{
    if (image.empty())
        return std::nullopt;
    std::map<int, long> counts;
    // The i + 2 bound skips a trailing partial pixel.
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        const std::uint8_t* p = &image.rgb[i];
        const int hi = std::max({p[0], p[1], p[2]});
        const int lo = std::min({p[0], p[1], p[2]});
        // Only light, coloured pixels are counted; each channel is cut to 5 bits and packed into a
        // 15-bit key.
        if (hi - lo >= settings.chroma && hi >= settings.lightness)
            ++counts[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
    }
    if (counts.empty())
        return std::nullopt;
    // On equal counts the first, smallest key wins, since the map is ordered.
    const auto best = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const double pixels = static_cast<double>(image.width) * image.height;
    if (static_cast<double>(best->second) < settings.share * pixels)
        return std::nullopt;
    const int k = best->first;
    // Returns each channel's bin middle: red 200 gives bin 25, then 25 * 8 + 4 = 204.
    return std::array<int, 3>{((k >> 10) & 31) * 8 + 4, ((k >> 5) & 31) * 8 + 4, (k & 31) * 8 + 4};
}

Image TintedBackground::flattened(const Image& image, const std::array<int, 3>& tint, const Settings& settings)
{
    Image out(image.width, image.height);
    const std::array<int, 3> white{255, 255, 255};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            // With tolerance 40 and inkGain 1.5, a pixel 100 from the tint and 300 from white gets
            // d = 60 and grey 255 - 90 = 165.
            const int d = std::max(0, std::min(distance(p, tint), distance(p, white)) - settings.tolerance);
            const auto grey = static_cast<std::uint8_t>(std::clamp(255 - static_cast<int>(settings.inkGain * d), 0, 255));
            std::uint8_t* q = out.pixel(x, y);
            q[0] = q[1] = q[2] = grey;
        }
    return out;
}

std::array<int, 4> TintedBackground::extentOf(const Image& image, const std::array<int, 3>& tint,
                                              const Settings& settings)
{
    // When no pixel is near the tint, x0 stays at width and x1 at 0, so the extent is empty.
    int x0 = image.width, y0 = image.height, x1 = 0, y1 = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (distance(image.pixel(x, y), tint) <= settings.tolerance) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    return {x0, y0, x1, y1};
}

}  // namespace VozudOzev
