#include "Kestrow/Platform/X11TrayPanel.hpp"
#include "Kestrow/Platform/XcbReply.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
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

// A patch of one colour on the screen.
class Swatch : public QWidget {
public:
    Swatch(QRect where, QColor fill) : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
    {
        setGeometry(where);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, fill);
        setPalette(colours);
        setAutoFillBackground(true);
        show();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

}  // namespace

// A stand-in tray manager that owns the tray selection and publishes its colours, as the
// GNOME, MATE and Xfce trays do.
TEST(X11TrayPanel, ReadsTheColoursTheTrayPublishes)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();
    X11TrayPanel panel;
    EXPECT_EQ(panel.isDark({}), std::nullopt);  // no tray at all

    QWidget manager;
    const auto window = static_cast<xcb_window_t>(manager.winId());
    xcb_set_selection_owner(c, window, atom(c, "_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    xcb_flush(c);
    EXPECT_EQ(panel.isDark({}), std::nullopt);  // a tray that states no colours

    const auto publish = [&](uint32_t foreground) {
        const uint32_t colors[12] = {foreground, foreground, foreground, 0xffff, 0, 0, 0xffff, 0xffff, 0, 0, 0xffff, 0};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_SYSTEM_TRAY_COLORS"), XCB_ATOM_CARDINAL,
                            32, 12, colors);
        xcb_flush(c);
    };
    // A tray that states no colours: the panel as it shows where our icon stands.
    for (const QColor& fill : {QColor(40, 40, 44), QColor(235, 235, 235)}) {
        Swatch panelPart(QRect(100, 100, 24, 24), fill);
        EXPECT_EQ(panel.isDark(QRect(100, 100, 24, 24)), std::optional<bool>(fill.lightnessF() < 0.5));
    }
    publish(0xeeee);  // light text: a dark panel
    EXPECT_EQ(panel.isDark({}), std::optional<bool>(true));
    publish(0x1111);  // dark text: a light panel
    EXPECT_EQ(panel.isDark({}), std::optional<bool>(false));

    xcb_set_selection_owner(c, XCB_WINDOW_NONE, atom(c, "_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    xcb_flush(c);
}
