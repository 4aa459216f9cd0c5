#include "Kestrow/Platform/X11Desktop.hpp"
#include "Kestrow/Platform/XcbReply.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using namespace Kestrow;

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    return XcbReply::atom(c, name, true);
}

}  // namespace

// A window manager names itself with a check window on the root window; without one (as here)
// there is no taskbar to keep a window in.
TEST(X11Desktop, AWindowManagerIsFoundByItsCheckWindow)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();
    EXPECT_FALSE(X11Desktop::windowManagerRunning());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    QWidget manager;
    const auto window = static_cast<xcb_window_t>(manager.winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, check, XCB_ATOM_WINDOW, 32, 1, &window);
    xcb_flush(c);
    EXPECT_FALSE(X11Desktop::windowManagerRunning());  // left behind: the window does not answer
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, check, XCB_ATOM_WINDOW, 32, 1, &window);
    xcb_flush(c);
    EXPECT_TRUE(X11Desktop::windowManagerRunning());
    xcb_delete_property(c, root, check);
    xcb_flush(c);
    EXPECT_FALSE(X11Desktop::windowManagerRunning());
}
