#pragma once

#include <functional>

namespace Kestrow {

// Splits `rows` into `stripes` bands and runs `work(begin, end)` on each, side by side: the
// calling thread takes the first band, a thread of its own each other one, all joined before
// it returns. For whole-screen pixel passes on the way to the overlay, where memory, not
// arithmetic, sets the pace and one core alone cannot draw it fast enough.
void forRowStripes(int rows, int stripes, const std::function<void(int begin, int end)>& work);

// The bands a whole-screen pass is split into on this machine (at most four).
int screenPassStripes();

}  // namespace Kestrow
