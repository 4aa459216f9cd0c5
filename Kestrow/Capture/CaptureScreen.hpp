#pragma once

#include "Kestrow/Capture/CaptureFailure.hpp"
#include "Kestrow/Capture/RegionSelector.hpp"
#include "Kestrow/Capture/ScreenCapture.hpp"

#include <QString>

#include <optional>
#include <variant>

namespace Kestrow {

// The screen a capture reads: a selection's pixels and the application in front.
class CaptureScreen {
public:
    virtual ~CaptureScreen() = default;
    // The selection's pixels, or why there are none.
    virtual std::variant<ScreenCapture::Shot, CaptureFailure> grab(const RegionSelection& selection) = 0;
    // The application in front when the capture began, unless it is this one.
    virtual std::optional<QString> frontApplicationName() = 0;
};

}  // namespace Kestrow
