#pragma once

#include "Kestrow/Capture/CaptureScreen.hpp"

namespace Kestrow {

// The X display's pixels and its active window's application.
class DesktopCaptureScreen final : public CaptureScreen {
public:
    std::variant<ScreenCapture::Shot, CaptureFailure> grab(const RegionSelection& selection) override;
    std::optional<QString> frontApplicationName() override;
};

}  // namespace Kestrow
