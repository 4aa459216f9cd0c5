/*
 * Stands in for the screen grabber: each grab returns the stored `grabbed` variant unchanged and
 * counts the call, and the front application name is whatever `front` holds. The constructor
 * replaces the default "unset" failure with a white shot at scale 1.0, so a test sees a failure
 * only by assigning one.
 */
#pragma once

#include "Kestrow/Capture/CaptureScreen.hpp"

namespace KestrowTest {

// A white 200 × 100 screen in front of "Calc", or the scripted failure.
class FakeCaptureScreen final : public Kestrow::CaptureScreen {
public:
    FakeCaptureScreen()
    {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        grabbed = Kestrow::ScreenCapture::Shot{image, 1.0};
    }

    std::variant<Kestrow::ScreenCapture::Shot, Kestrow::CaptureFailure> grab(const Kestrow::RegionSelection&) override
    {
        ++grabs;
        return grabbed;
    }
    std::optional<QString> frontApplicationName() override { return front; }

    std::variant<Kestrow::ScreenCapture::Shot, Kestrow::CaptureFailure> grabbed = Kestrow::CaptureFailure::other("unset");
    std::optional<QString> front = QStringLiteral("Calc");
    int grabs = 0;
};

}  // namespace KestrowTest
