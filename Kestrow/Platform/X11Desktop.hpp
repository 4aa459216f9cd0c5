#pragma once

namespace Kestrow::X11Desktop {

// True when a window manager runs (it names itself on the root window through
// _NET_SUPPORTING_WM_CHECK); false without one, or without X11.
bool windowManagerRunning();

}  // namespace Kestrow::X11Desktop
