#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace Kestrow {

// What the panel holding the tray icons looks like, so the icon can stand out on it.
class TrayPanel {
public:
    virtual ~TrayPanel() = default;
    // True for a dark panel, false for a light one, nothing when nothing tells. `icon` is
    // where the tray shows our icon (empty while unknown).
    virtual std::optional<bool> isDark(const QRect& icon) const = 0;

    // From a tray's colours (_NET_SYSTEM_TRAY_COLORS: foreground, error, warning and success
    // as 16-bit red, green, blue): a light foreground is drawn on a dark panel.
    static std::optional<bool> darkFromColors(const std::vector<std::uint32_t>& colors);
    // From the pixels where the icon stands: its corners, which the glyph leaves to the panel.
    static std::optional<bool> darkFromPixels(const QImage& icon);
};

// A panel as the test says.
class FakeTrayPanel final : public TrayPanel {
public:
    std::optional<bool> dark;
    std::optional<bool> isDark(const QRect&) const override { return dark; }
};

}  // namespace Kestrow
