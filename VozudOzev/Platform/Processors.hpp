#pragma once

namespace VozudOzev::Processors {

// The processors this process may run on (its affinity: one under `taskset -c 0`), at least 1.
int available();

}  // namespace VozudOzev::Processors
