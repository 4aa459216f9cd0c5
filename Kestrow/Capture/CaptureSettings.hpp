#pragma once

#include "Kestrow/Services/Clipboard.hpp"

namespace Kestrow {

// The settings a capture reads, as they stand when it reads them.
struct CaptureSettings {
    double flagThreshold = 0.8;
    Clipboard::CopyMode copyMode = Clipboard::CopyMode::asShown;
    bool onboardingDone = false;
};

}  // namespace Kestrow
