// Time from a global hot key to the selection overlay on screen, under a real X server:
//   xvfb-run -a -s "-screen 0 2880x1800x24" build/bench/bench_HotkeyToOverlay [rounds [idle seconds]]
// Each round presses the capture hot key with xdotool and stops the clock once the overlay's
// first frame has been painted and the server has it; every wait is for an event, so a busy
// machine makes a round slower, never lost. Reported: the whole press-to-overlay
// time (xdotool's own start-up included) and the part from the hot-key action to the overlay.
//
// The application itself, as a user meets it, the first press after its start included:
//   xvfb-run -a -s "-screen 0 2880x1800x24" build/bench/bench_HotkeyToOverlay --app [rounds [settle ms [program]]]
// A white window of this process covers the screen and a tray runs; the application starts
// over a fresh home, and `settle` ms after its launch line the first press comes. The clock
// stops when the server's screen shows the overlay's dim over the white (read back pixel by
// pixel), so nothing inside the application is trusted to say when it was done.
#include "Kestrow/Capture/CaptureOverlay.hpp"
#include "Kestrow/Capture/QtScreenSource.hpp"
#include "Kestrow/Capture/SelectionView.hpp"
#include "Kestrow/Capture/X11ShmScreenSource.hpp"
#include "Kestrow/Platform/Hotkeys.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QEventLoop>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Kestrow;
using Clock = std::chrono::steady_clock;

namespace {

// This process's own processor time, which a busy machine does not inflate.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QByteArray resident() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS")) return line.mid(6).trimmed();
    return "?";
}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Notes the first paint and ends a waiting loop right after it.
class PaintWatch : public QObject {
public:
    bool painted = false;
    QEventLoop* loop = nullptr;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted) {
            painted = true;
            if (loop) QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

void report(const char* name, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    std::printf("%-28s median %7.1f ms   mean %7.1f ms   min %7.1f ms   max %7.1f ms\n", name, v[v.size() / 2],
                sum / double(v.size()), v.front(), v.back());
}

// Where the time goes: reading the screen, painting the first frame, showing the window.
int timeParts() {
    for (int i = 0; i < 5; ++i) {
        double c[6];
        c[0] = cpuMs();
        QPixmap pixmap = QGuiApplication::primaryScreen()->grabWindow(0);
        c[1] = cpuMs();
        QImage image = pixmap.toImage();
        c[2] = cpuMs();
        SelectionView view({QtScreenSource::info(*QGuiApplication::primaryScreen()), image});
        c[3] = cpuMs();
        view.render();
        c[4] = cpuMs();
        PaintWatch watch;
        QEventLoop loop;
        watch.loop = &loop;
        view.installEventFilter(&watch);
        view.show();
        loop.exec();
        c[5] = cpuMs();
        std::printf("processor: grab %6.1f  toImage %6.1f  view %6.1f  render %6.1f  show+paint %6.1f ms\n",
                    c[1] - c[0], c[2] - c[1], c[3] - c[2], c[4] - c[3], c[5] - c[4]);
    }
    return 0;
}

// Waits, by event, for the presser's line saying xdotool is done.
bool keysUp(QProcess& presser) {
    while (!presser.canReadLine())
        if (!presser.waitForReadyRead(10000)) return false;
    presser.readLine();
    return true;
}

// The red channel of one pixel of the root window as the server has it now.
int rootRed(xcb_connection_t* c, xcb_window_t root, QPoint at) {
    auto* reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(at.x()), int16_t(at.y()), 1, 1, ~0u), nullptr);
    if (!reply) return -1;
    int red = -1;
    if (xcb_get_image_data_length(reply) >= 4) red = xcb_get_image_data(reply)[2];
    std::free(reply);
    return red;
}

// Polls the screen until `done` holds for the probe pixel; the time it took, or -1. Events are
// handled meanwhile: the white window repaints what the overlay leaves.
template <typename Done>
double waitForPixel(xcb_connection_t* c, xcb_window_t root, QPoint at, Done done, Clock::time_point from) {
    while (ms(from, Clock::now()) < 20000) {
        if (done(rootRed(c, root, at))) return ms(from, Clock::now());
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    return -1;
}

class White final : public QWidget {
public:
    White() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {}
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

// The real application's first and later presses, read off the screen.
int timeApp(int argc, char** argv) {
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const int settleMs = argc > 3 ? std::max(0, std::atoi(argv[3])) : 2000;
    const QString app = argc > 4 ? QString::fromLocal8Bit(argv[4])
                                 : QCoreApplication::applicationDirPath() + QStringLiteral("/../Kestrow/vantrel");
    QTemporaryDir temp;
    const QString home = temp.path();
    QDir().mkpath(home + "/config/Vantrel");
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile conf(home + "/config/Vantrel/Vantrel.ini");
    if (conf.open(QIODevice::WriteOnly))
        conf.write("[General]\nonboardingDone=true\ngettingStartedShownPath=" +
                   QFileInfo(app).absoluteFilePath().toUtf8() + "\n");
    conf.close();

    White white;
    white.setGeometry(QGuiApplication::primaryScreen()->geometry());
    white.show();
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Low on the screen, clear of the hint pill and the tray.
    const QPoint probe(white.width() / 2, white.height() * 3 / 4);
    const auto isWhite = [](int red) { return red == 255; };
    // The dim over white: 255 times 0.65, give or take rounding.
    const auto isDimmed = [](int red) { return red >= 150 && red <= 180; };
    QElapsedTimer shown;
    shown.start();
    while (!isWhite(rootRed(c, root, probe)) && shown.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    QProcess tray;
    tray.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
                                          "--height", "32"});
    QThread::msleep(500);
    QProcess vantrel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    vantrel.setProcessEnvironment(env);
    vantrel.start(app, {});
    QByteArray log;
    QElapsedTimer clock;
    clock.start();
    while (!log.contains("Vantrel: launch") && clock.elapsed() < 30000) {
        vantrel.waitForReadyRead(5);
        log += vantrel.readAllStandardError();
    }
    if (!log.contains("Vantrel: launch")) {
        std::fprintf(stderr, "Vantrel: the application did not start\n%s", log.constData());
        return 1;
    }
    std::printf("%s: first press %d ms after the launch line, %d rounds\n", qPrintable(app), settleMs, rounds);
    QThread::msleep(static_cast<unsigned long>(settleMs));
    std::vector<double> shownMs;
    for (int i = 0; i < rounds; ++i) {
        const Clock::time_point pressAt = Clock::now();
        QProcess::startDetached(QStringLiteral("xdotool"), {"key", "super+shift+t"});
        const double t = waitForPixel(c, root, probe, isDimmed, pressAt);
        if (t < 0) {
            log += vantrel.readAllStandardError();
            std::fprintf(stderr, "round %d: no overlay\n%s", i, log.constData());
            return 1;
        }
        shownMs.push_back(t);
        // Keys up before Escape, as a user's are.
        QThread::msleep(150);
        QProcess::execute(QStringLiteral("xdotool"), {"key", "Escape"});
        if (waitForPixel(c, root, probe, isWhite, Clock::now()) < 0) {
            std::fprintf(stderr, "round %d: the overlay stayed\n", i);
            return 1;
        }
        QThread::msleep(300);
    }
    std::printf("first press: key press -> overlay on screen %.1f ms\n", shownMs.front());
    report("key press -> overlay on screen", shownMs);
    vantrel.terminate();
    if (!vantrel.waitForFinished(10000)) vantrel.kill();
    // The application's own lines, after the figures, for a closer look.
    log += vantrel.readAllStandardError();
    std::fprintf(stderr, "%s", log.constData());
    tray.terminate();
    tray.waitForFinished(3000);
    xcb_disconnect(c);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "Vantrel: needs an X display (run under xvfb-run)\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--parts") return timeParts();
    if (argc > 1 && std::string(argv[1]) == "--app") return timeApp(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int idleSeconds = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    std::printf("screen %dx%d, %d rounds\n", screen.width(), screen.height(), rounds);

    // As the application has it: the screens through shared memory, set up ahead at idle.
    X11ShmScreenSource source;
    CaptureOverlay overlay(source);
    overlay.prepareAhead();
    std::unique_ptr<Hotkeys> keys = Hotkeys::forPlatform();
    Clock::time_point actionAt;
    double actionCpu = 0;
    PaintWatch watch;
    bool begun = false;
    const auto ok = keys->registerAll({{Shortcut::defaultCapture(), [&] {
                                           actionAt = Clock::now();
                                           actionCpu = cpuMs();
                                           begun = overlay.begin(QStringLiteral("Drag over a table. Esc cancels."), [](auto) {});
                                           for (SelectionView* v : overlay.views()) v->installEventFilter(&watch);
                                       }}});
    if (ok.empty() || !ok[0]) {
        std::fprintf(stderr, "Vantrel: could not register the hot key\n");
        return 1;
    }
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    // xdotool runs from a helper started now: forking this process during a round would cost it
    // copy-on-write faults that have nothing to do with the overlay.
    QProcess presser;
    // It writes a line once xdotool is done: the keys are up again, as a user's are before Esc.
    presser.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("while read line; do xdotool key super+shift+t; echo; done")});
    if (!presser.waitForStarted()) {
        std::fprintf(stderr, "Vantrel: cannot start sh\n");
        return 1;
    }
    std::vector<double> total, fromAction, cpu;
    for (int i = 0; i < rounds; ++i) {
        watch.painted = false;
        begun = false;
        const Clock::time_point pressAt = Clock::now();
        presser.write("\n");
        // Wait without spinning, so the processor time below is the overlay's alone.
        QEventLoop loop;
        watch.loop = &loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        watch.loop = nullptr;
        // A round trip: the server has handled every drawing request sent before it.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        const Clock::time_point shownAt = Clock::now();
        if (!watch.painted) {
            std::fprintf(stderr, "round %d: no overlay\n", i);
            return 1;
        }
        total.push_back(ms(pressAt, shownAt));
        fromAction.push_back(ms(actionAt, shownAt));
        cpu.push_back(cpuMs() - actionCpu);
        if (!keysUp(presser)) {
            std::fprintf(stderr, "round %d: xdotool did not finish\n", i);
            return 1;
        }
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(overlay.views().front(), &esc);
        // The overlay is gone and its keyboard grab with it once the server has handled the
        // requests: events first, so that they are sent, then a round trip.
        QCoreApplication::processEvents();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    presser.closeWriteChannel();
    presser.waitForFinished(2000);
    std::printf("first round: key press -> overlay shown %.1f ms\n", total.front());
    report("key press -> overlay shown", total);
    std::printf("resident after the rounds: %s\n", resident().constData());
    if (idleSeconds > 0) {
        // Long enough for the overlay to hand back the frames' memory.
        QEventLoop idle;
        QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
        idle.exec();
        std::printf("resident after %d s idle: %s\n", idleSeconds, resident().constData());
    }
    report("hot-key action -> shown", fromAction);
    report("  of which our processor", cpu);
    return 0;
}
