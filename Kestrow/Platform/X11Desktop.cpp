/*
 * Detects a live window manager on the first screen of Qt's X connection. It reads
 * _NET_SUPPORTING_WM_CHECK on the root window, then reads the same property on the window that
 * value names. Each X request is a blocking round trip whose reply is held through XcbReply::own.
 */
#include "Kestrow/Platform/X11Desktop.hpp"

#include "Kestrow/Platform/XcbReply.hpp"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace Kestrow::X11Desktop {

namespace {

using XcbReply::own;

std::optional<xcb_window_t> windowProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property)
{
    // Only the first window in the property matters, so one 32-bit word is requested.
    const auto reply = own(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

bool windowManagerRunning()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c))
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    // only_if_exists is 1, so an atom no client has interned comes back as NONE instead of being
    // created, which already rules out a manager.
    const auto atom = own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr));
    if (!screen || !atom || atom->atom == XCB_ATOM_NONE)
        return false;
    // The check window names itself too, so a property left by a window manager that has
    // gone does not count.
    const std::optional<xcb_window_t> check = windowProperty(c, screen->root, atom->atom);
    return check && windowProperty(c, *check, atom->atom) == check;
}

}  // namespace Kestrow::X11Desktop
