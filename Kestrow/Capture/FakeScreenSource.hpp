/*
 * Test double for ScreenSource: the frames given at construction are returned as they stand, and
 * counters record how often grabAll and prepare were called.
 */
#pragma once

#include "Kestrow/Capture/ScreenSource.hpp"

namespace Kestrow {

// Fixed screens and pictures for tests.
class FakeScreenSource final : public ScreenSource {
public:
    explicit FakeScreenSource(std::vector<FrozenFrame> frames = {}) : frames(std::move(frames)) {}
    std::vector<ScreenInfo> screens() const override {
        std::vector<ScreenInfo> out;
        // Screens are listed in frame order, one per frame.
        for (const FrozenFrame& f : frames) out.push_back(f.screen);
        return out;
    }
    std::vector<FrozenFrame> grabAll() override {
        ++grabs;
        return frames;
    }
    void prepare() override { ++prepares; }
    std::vector<FrozenFrame> frames;
    int grabs = 0;
    int prepares = 0;
};

}  // namespace Kestrow
