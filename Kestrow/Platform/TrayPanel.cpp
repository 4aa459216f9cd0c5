/*
 * Two static ways to judge whether the tray panel is dark, each returning nothing when its input
 * is too short or too small. One reads the tray's advertised colour list, the other reads the
 * corner pixels of the icon's screen area.
 */
#include "Kestrow/Platform/TrayPanel.hpp"

namespace Kestrow {

std::optional<bool> TrayPanel::darkFromColors(const std::vector<std::uint32_t>& colors)
{
    if (colors.size() < 3)
        return std::nullopt;
    constexpr double full = 65535.0;
    // The luma of the first colour, the foreground: all channels at 65535 give 1.0, which means a
    // dark panel.
    const double luma = (0.299 * colors[0] + 0.587 * colors[1] + 0.114 * colors[2]) / full;
    return luma > 0.5;
}

std::optional<bool> TrayPanel::darkFromPixels(const QImage& icon)
{
    constexpr int patch = 2;  // the glyph keeps clear of its square's corners
    if (icon.width() < 4 * patch || icon.height() < 4 * patch)
        return std::nullopt;
    double lightness = 0;
    int count = 0;
    for (const QPoint corner : {QPoint(0, 0), QPoint(icon.width() - patch, 0), QPoint(0, icon.height() - patch),
                                QPoint(icon.width() - patch, icon.height() - patch)})
        for (int y = 0; y < patch; ++y)
            for (int x = 0; x < patch; ++x, ++count)
                lightness += icon.pixelColor(corner + QPoint(x, y)).lightnessF();
    // Averages 16 samples, 2×2 at each corner; a mean below 0.5 means dark.
    return lightness / count < 0.5;
}

}  // namespace Kestrow
