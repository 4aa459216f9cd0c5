/*
 * Reads the screen for a capture: grab turns any exception from ScreenCapture into a returned
 * CaptureFailure, and the front application's name comes from ActiveApplication.
 */
#include "Kestrow/Capture/DesktopCaptureScreen.hpp"

#include "Kestrow/Platform/ActiveApplication.hpp"

namespace Kestrow {

std::variant<ScreenCapture::Shot, CaptureFailure> DesktopCaptureScreen::grab(const RegionSelection& selection)
{
    try {
        return ScreenCapture::capture(selection.frame, selection.rect);
    } catch (const CaptureFailure& failure) {
        return failure;
    } catch (const std::exception& error) {
        return CaptureFailure::classify(error);
    }
}

std::optional<QString> DesktopCaptureScreen::frontApplicationName()
{
    return ActiveApplication::name();
}

}  // namespace Kestrow
