#pragma once

#include "Kestrow/Capture/FrozenFrame.hpp"

#include <vector>

namespace Kestrow {

// Where the screens' pictures come from.
//
//     X11ShmScreenSource source;                    // shared memory, QScreen::grabWindow else
//     QtScreenSource source;                        // QScreen::grabWindow of every screen
//     std::vector<FrozenFrame> frames = source.grabAll();
//     FakeScreenSource fake({{screenInfo, image}});  // tests: fixed screens and pixels
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // The connected screens, in the desktop's order; a monitor that spans others is left out.
    virtual std::vector<ScreenInfo> screens() const = 0;
    // One frame per screen of `screens()`; a screen that cannot be grabbed gives a null image.
    virtual std::vector<FrozenFrame> grabAll() = 0;
    // Sets up ahead, at idle, what the first grab would otherwise set up on the user's time.
    virtual void prepare() {}
};

}  // namespace Kestrow
