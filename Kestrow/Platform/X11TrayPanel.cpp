/*
 * Decides whether the tray panel is dark. It finds the owner of _NET_SYSTEM_TRAY_S0 on Qt's X
 * connection and reads that window's advertised colours. Only when the colours give no answer does
 * it grab the screen under the icon and sample its corners. Without X, without a tray owner, or
 * when neither source answers, the result is nothing.
 */
#include "Kestrow/Platform/X11TrayPanel.hpp"

#include "Kestrow/Platform/XcbReply.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Kestrow {

namespace {

using XcbReply::own;

using XcbReply::atom;

}  // namespace

namespace {

std::optional<bool> fromTrayColors(xcb_connection_t* c, xcb_window_t owner)
{
    const xcb_atom_t colors = atom(c, "_NET_SYSTEM_TRAY_COLORS");
    if (colors == XCB_ATOM_NONE)
        return std::nullopt;
    const auto reply =
        own(xcb_get_property_reply(c, xcb_get_property(c, 0, owner, colors, XCB_ATOM_CARDINAL, 0, 12), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32)
        return std::nullopt;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return TrayPanel::darkFromColors(
        std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4));
}

std::optional<bool> fromScreen(const QRect& icon)
{
    QScreen* screen = icon.isEmpty() ? nullptr : QGuiApplication::screenAt(icon.center());
    if (!screen)
        return std::nullopt;
    // grabWindow takes coordinates relative to the screen. For example, an icon at (1930, 5) on a
    // screen whose origin is (1920, 0) is grabbed at (10, 5).
    const QPoint at = icon.topLeft() - screen->geometry().topLeft();
    return TrayPanel::darkFromPixels(screen->grabWindow(0, at.x(), at.y(), icon.width(), icon.height()).toImage());
}

}  // namespace

std::optional<bool> X11TrayPanel::isDark(const QRect& icon) const
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c))
        return std::nullopt;
    const xcb_atom_t selection = atom(c, "_NET_SYSTEM_TRAY_S0");
    if (selection == XCB_ATOM_NONE)
        return std::nullopt;
    const auto owner = own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return std::nullopt;
    if (const std::optional<bool> dark = fromTrayColors(c, owner->owner))
        return dark;
    return fromScreen(icon);
}

}  // namespace Kestrow
