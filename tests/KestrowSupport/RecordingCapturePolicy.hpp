/*
 * Answers every policy question from public fields a test sets beforehand: `gateAnswer`, `allow`
 * and `current` are returned as they stand, each rectangle asked about is appended to `checked`,
 * and consent and relaunch calls only raise counters.
 */
#pragma once

#include "Kestrow/Capture/CapturePolicy.hpp"

#include <vector>

namespace KestrowTest {

// A scripted gate, own-window check and settings; counts consents and relaunches.
class RecordingCapturePolicy final : public Kestrow::CapturePolicy {
public:
    Kestrow::CaptureGate gate() override { return gateAnswer; }
    bool allowsCapture(const QRect& rect) override
    {
        checked.push_back(rect);
        return allow;
    }
    void recordConsent() override { ++consents; }
    void relaunch() override { ++relaunches; }
    Kestrow::CaptureSettings settings() override { return current; }

    // By default a capture goes ahead: the gate says capture and every rectangle is allowed.
    Kestrow::CaptureGate gateAnswer = Kestrow::CaptureGate::capture;
    bool allow = true;
    Kestrow::CaptureSettings current;
    std::vector<QRect> checked;
    int consents = 0, relaunches = 0;
};

}  // namespace KestrowTest
