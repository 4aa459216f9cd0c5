#pragma once

namespace VozudOzev::SerialOpenMP {

// Makes every OpenMP parallel region entered from the calling thread run on that thread
// alone. Tesseract's LSTM opens parallel regions with a fixed team size; beside other work
// (a compile, a browser, another recognition) those threads spin against each other and one
// page took minutes instead of seconds. Cores are spent by running whole recognitions side
// by side instead. Cheap after the first call in a thread; nothing when no OpenMP runtime
// is loaded.
//
// Such a region is then run by this library's own entry points, which the dynamic linker
// gives Tesseract in place of the runtime's: the runtime makes and ends a team of one for
// each region, a system call every time step of every line, a tenth of a reading's time.
void applyToThisThread();

// Whether the OpenMP entry points Tesseract calls are this program's own.
bool inEffect();

}  // namespace VozudOzev::SerialOpenMP
