#include "Kestrow/Capture/X11ShmScreenSource.hpp"

#include "Kestrow/Capture/HugeImage.hpp"
#include "Kestrow/Capture/RowStripes.hpp"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include <sys/ipc.h>
#include <sys/shm.h>

// Last: Xlib's macros would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace Kestrow {

namespace {

Display* qtDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Xlib's own handler ends the process on any error; while the segment is attached, an error
// (a server that cannot reach this memory) only means the extension is not for us.
bool attachFailed = false;
int noteError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// A screen's rectangle on the root window in device pixels: Qt keeps a screen's top-left
// corner in device pixels and scales only its size.
QRect devicePixels(const ScreenInfo& screen) {
    const double dpr = screen.devicePixelRatio;
    return {screen.geometry.topLeft(), QSize(int(std::lround(screen.geometry.width() * dpr)),
                                             int(std::lround(screen.geometry.height() * dpr)))};
}

// The root window as the server has it now (the display's figures from the connection's start
// miss a resize since).
QRect rootRect() {
    Display* display = qtDisplay();
    if (!display) return {};
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth)) return {};
    return {0, 0, int(width), int(height)};
}

}  // namespace

struct X11ShmScreenSource::Segment {
    Display* display = nullptr;
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    QSize pixels;

    ~Segment() {
        if (!image) return;
        if (qtDisplay() == display) {
            XShmDetach(display, &info);
            XSync(display, False);
        }
        image->data = nullptr;  // the segment's, not Xlib's to free
        XDestroyImage(image);
        shmdt(info.shmaddr);
    }

    // A segment the server has attached, in the 32-bit layout of QImage::Format_RGB32.
    static std::unique_ptr<Segment> make(Display* display, QSize pixels) {
        auto s = std::make_unique<Segment>();
        s->display = display;
        s->pixels = pixels;
        const int screen = DefaultScreen(display);
        Visual* visual = DefaultVisual(display, screen);
        if (DefaultDepth(display, screen) != 24 || visual->red_mask != 0xff0000 || visual->green_mask != 0xff00 ||
            visual->blue_mask != 0xff)
            return nullptr;
        s->image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &s->info, unsigned(pixels.width()),
                                   unsigned(pixels.height()));
        if (!s->image) return nullptr;
        if (s->image->bits_per_pixel != 32 || s->image->byte_order != LSBFirst) {
            XDestroyImage(s->image);
            s->image = nullptr;
            return nullptr;
        }
        s->info.shmid = shmget(IPC_PRIVATE, std::size_t(s->image->bytes_per_line) * std::size_t(pixels.height()),
                               IPC_CREAT | 0600);
        s->info.shmaddr = s->info.shmid < 0 ? reinterpret_cast<char*>(-1) : static_cast<char*>(shmat(s->info.shmid, nullptr, 0));
        if (s->info.shmaddr == reinterpret_cast<char*>(-1)) {
            if (s->info.shmid >= 0) shmctl(s->info.shmid, IPC_RMID, nullptr);
            XDestroyImage(s->image);
            s->image = nullptr;
            return nullptr;
        }
        s->image->data = s->info.shmaddr;
        s->info.readOnly = False;
        XSync(display, False);
        attachFailed = false;
        auto* previous = XSetErrorHandler(noteError);
        const bool attached = XShmAttach(display, &s->info) && (XSync(display, False), !attachFailed);
        XSetErrorHandler(previous);
        // Marked for removal now: it goes once both sides let go, even if this process dies.
        shmctl(s->info.shmid, IPC_RMID, nullptr);
        if (!attached) {
            s->image->data = nullptr;
            XDestroyImage(s->image);
            s->image = nullptr;
            shmdt(s->info.shmaddr);
            return nullptr;
        }
        return s;
    }

    // The root window's rectangle `where` (its size is the segment's) into the segment.
    bool fill(QPoint where) {
        attachFailed = false;
        auto* previous = XSetErrorHandler(noteError);
        const bool ok = XShmGetImage(display, DefaultRootWindow(display), image, where.x(), where.y(), AllPlanes) &&
                        !attachFailed;
        XSetErrorHandler(previous);
        return ok;
    }

    // Fills the segment once and touches each of its pages on this side too, copying nothing.
    bool warm(QPoint where) {
        if (!fill(where)) return false;
        const std::size_t bytes = std::size_t(image->bytes_per_line) * std::size_t(pixels.height());
        const std::size_t page = 4096;
        volatile char sink = 0;
        for (std::size_t at = 0; at < bytes; at += page) sink = char(sink + image->data[at]);
        return true;
    }

    // The root window's rectangle `where` (its size is the segment's) as an opaque image.
    QImage read(QPoint where) {
        if (!fill(where)) return {};
        QImage out = HugeImage::make(pixels, QImage::Format_RGB32);
        const char* from = image->data;
        const qsizetype fromStride = image->bytes_per_line;
        uchar* to = out.bits();
        const qsizetype toStride = out.bytesPerLine();
        const int width = pixels.width();
        forRowStripes(pixels.height(), screenPassStripes(), [=](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const auto* src = reinterpret_cast<const quint32*>(from + y * fromStride);
                auto* dst = reinterpret_cast<quint32*>(to + y * toStride);
                // The server leaves the byte above the colours undefined; Format_RGB32 wants it set.
                for (int x = 0; x < width; ++x) dst[x] = src[x] | 0xff000000u;
            }
        });
        return out;
    }
};

X11ShmScreenSource::X11ShmScreenSource() = default;
X11ShmScreenSource::~X11ShmScreenSource() = default;

bool X11ShmScreenSource::shared() const {
    return !refused_ && !segments_.empty() &&
           std::all_of(segments_.begin(), segments_.end(), [](const auto& s) { return s != nullptr; });
}

X11ShmScreenSource::Segment* X11ShmScreenSource::segmentFor(int index, QSize pixels) {
    if (refused_) return nullptr;
    Display* display = qtDisplay();
    if (!display) {
        refused_ = true;
        return nullptr;
    }
    if (segments_.size() <= std::size_t(index)) segments_.resize(std::size_t(index) + 1);
    std::unique_ptr<Segment>& segment = segments_[std::size_t(index)];
    if (segment && segment->pixels == pixels && segment->display == display) return segment.get();
    segment.reset();
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(display, &major, &minor, &pixmaps) || !(segment = Segment::make(display, pixels))) {
        refused_ = true;
        segments_.clear();
        return nullptr;
    }
    return segment.get();
}

QImage X11ShmScreenSource::grab(const ScreenInfo& screen, int index) {
    const QRect rect = devicePixels(screen);
    if (rootRect().contains(rect))
        if (Segment* segment = segmentFor(index, rect.size())) {
            QImage image = segment->read(rect.topLeft());
            if (!image.isNull()) return image;
            refused_ = true;
            segments_.clear();
        }
    for (QScreen* s : QGuiApplication::screens())
        if (QtScreenSource::info(*s) == screen) return s->grabWindow(0).toImage();
    return {};
}

std::vector<FrozenFrame> X11ShmScreenSource::grabAll() {
    std::vector<FrozenFrame> frames;
    const std::vector<ScreenInfo> wanted = screens();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        QImage image = grab(wanted[i], int(i));
        if (!image.isNull()) image.setDevicePixelRatio(wanted[i].devicePixelRatio);
        frames.push_back({wanted[i], std::move(image)});
    }
    return frames;
}

void X11ShmScreenSource::prepare() {
    // A fill now puts the segments' pages in place on both sides; no picture is kept.
    const std::vector<ScreenInfo> wanted = screens();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const QRect rect = devicePixels(wanted[i]);
        if (!rootRect().contains(rect)) continue;
        Segment* segment = segmentFor(int(i), rect.size());
        if (!segment) return;
        if (!segment->warm(rect.topLeft())) {
            refused_ = true;
            segments_.clear();
            return;
        }
    }
}

}  // namespace Kestrow
