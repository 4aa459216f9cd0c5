#pragma once

#include "Kestrow/Platform/TrayPanel.hpp"

namespace Kestrow {

// The colours an XEmbed tray publishes on its manager window (_NET_SYSTEM_TRAY_COLORS, set
// by the GNOME, MATE, Xfce and Cinnamon trays); else the screen's pixels where our icon stands
// (trays that publish nothing). Nothing without X11 or a tray.
class X11TrayPanel final : public TrayPanel {
public:
    std::optional<bool> isDark(const QRect& icon) const override;
};

}  // namespace Kestrow
