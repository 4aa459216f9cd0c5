#pragma once

#include "Kestrow/Capture/QtScreenSource.hpp"

#include <memory>

namespace Kestrow {

// The screens read through the X server's shared-memory extension, into segments set up
// ahead (`prepare`): the server copies each screen straight into memory both sides share,
// where a plain image request sends it down the socket (three times as long on a large
// screen, and the first one pays for fresh pages on both sides). Where the extension is
// missing or refused (a remote display), or a screen does not fit its picture of the root
// window, it reads the screens as QtScreenSource does.
class X11ShmScreenSource final : public ScreenSource {
public:
    X11ShmScreenSource();
    ~X11ShmScreenSource() override;
    X11ShmScreenSource(const X11ShmScreenSource&) = delete;
    X11ShmScreenSource& operator=(const X11ShmScreenSource&) = delete;

    std::vector<ScreenInfo> screens() const override { return qt_.screens(); }
    std::vector<FrozenFrame> grabAll() override;
    // Sets up a segment per screen and reads every screen once, so that the first capture
    // finds its pages in place.
    void prepare() override;

    // Whether the shared segments serve the screens now (tests).
    bool shared() const;

private:
    struct Segment;
    Segment* segmentFor(int index, QSize pixels);
    QImage grab(const ScreenInfo& screen, int index);

    QtScreenSource qt_;
    std::vector<std::unique_ptr<Segment>> segments_;  // one per screen, by position
    bool refused_ = false;  // the extension is missing or failed once: Qt's way from then on
};

}  // namespace Kestrow
