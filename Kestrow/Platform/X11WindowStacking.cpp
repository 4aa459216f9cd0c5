/*
 * Lists the visible top-level windows of the X11 screen from front to back, each with its
 * rectangle in root coordinates. The order comes from the window manager's
 * _NET_CLIENT_LIST_STACKING on the root, or, when that property is absent, from the root's own
 * children. In that second case each of our window ids is walked up to the root child holding it,
 * so a frame is reported under our id. Windows that are not viewable, are override-redirect or
 * have zero opacity are skipped. Everything goes through Qt's xcb connection, and the result is
 * empty when there is no connection or no screen.
 */
#include "Kestrow/Platform/X11WindowStacking.hpp"

#include "Kestrow/Platform/XcbReply.hpp"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace Kestrow {

namespace {

using XcbReply::own;

using XcbReply::atom;

// A window property of 32-bit items; none when absent.
std::optional<std::vector<uint32_t>> cardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    // The atom is looked up without being created, so a name the server has never seen comes back
    // as none and can have no property set.
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    // Asks for up to 1 << 16 items from offset 0; a reply of another type or another item size
    // counts as absent.
    const auto reply = own(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1 << 16), nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return std::nullopt;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the item count: 12 bytes give 3
    // windows.
    return std::vector<uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_window_t parentOf(xcb_connection_t* c, xcb_window_t w)
{
    const auto reply = own(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    // A failed query gives none, which also ends the walk up in frontToBack.
    return reply ? reply->parent : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

std::vector<WindowStacking::Window> X11WindowStacking::frontToBack(const std::vector<std::uint64_t>& ours)
{
    // On a non-X11 platform, or with no application, there is no connection and nothing is listed.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c))
        return {};
    // Only the first screen's root is used.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return {};
    const xcb_window_t root = screen->root;

    // Bottom to top: the window manager's list of client windows, else the root's children.
    std::vector<xcb_window_t> stack;
    // Filled only in the fallback branch; the window manager's list already names client windows.
    std::map<xcb_window_t, std::uint64_t> names;  // a root child holding one of ours -> ours
    if (const auto clients = cardinals(c, root, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW)) {
        stack.assign(clients->begin(), clients->end());
    } else {
        const auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
        if (!tree)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        stack.assign(children, children + xcb_query_tree_children_length(tree.get()));
        for (const std::uint64_t id : ours) {
            // Walk up from our window to the root child holding it (a frame, or itself).
            xcb_window_t w = static_cast<xcb_window_t>(id);
            // At most 16 levels up; a chain that fails or does not reach the root by then leaves
            // that id without a name.
            for (int depth = 0; depth < 16 && w != XCB_WINDOW_NONE; ++depth) {
                const xcb_window_t parent = parentOf(c, w);
                if (parent == root) {
                    // Keyed by the root child, since that is what the stack lists.
                    names[w] = id;
                    break;
                }
                w = parent;
            }
        }
    }

    const xcb_atom_t opacity = atom(c, "_NET_WM_WINDOW_OPACITY");
    std::vector<Window> windows;
    // The stack is bottom to top, so walking it from the end gives front to back.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const xcb_window_t w = *it;
        const auto attributes = own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect)
            continue;
        // An opacity of 0 is fully transparent, so such a window covers nothing.
        if (const auto alpha = cardinals(c, w, opacity, XCB_ATOM_CARDINAL); alpha && !alpha->empty() && (*alpha)[0] == 0)
            continue;
        const auto geometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        // Translating the window's (0, 0) to the root gives its position on screen; get_geometry
        // alone reports it relative to its parent.
        const auto origin =
            own(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
        if (!geometry || !origin)
            continue;
        const auto named = names.find(w);
        // A root child found to hold one of ours is reported under our id; any other window under
        // its own X id.
        windows.push_back({named != names.end() ? named->second : w,
                           QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height)});
    }
    return windows;
}

}  // namespace Kestrow
