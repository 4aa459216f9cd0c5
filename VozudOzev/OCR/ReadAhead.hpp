#pragma once

#include "VozudOzev/OCR/TextOCR.hpp"

#include <cstddef>
#include <functional>

namespace VozudOzev {

// The re-reads a pass makes one after another, read side by side beforehand. The pass is
// tried first with a recogniser that answers from the readings made so far and notes what
// it was asked for besides; those recognitions run on several recognisers at once, each on
// a thread of its own, and the pass is tried again until it asks for nothing new: that try
// is the real run. After a few tries the pass runs once more with what it has not foreseen
// read on the spot. The pass sees the same readings in the same order whatever the number
// of threads, so its result does too. Each run of the pass starts from the same input and
// its result replaces the last one's: the last run's stands.
class ReadAhead {
public:
    struct Tuning {
        int trials = 4;  // tries of a pass before the real run
        // A helper thread per this many pixels to read, beyond the helpers whose recognisers
        // were made for earlier batches: a new helper first loads its own recogniser, which
        // takes about as long as reading half a million pixels (forty or so word crops).
        double pixelsPerNewHelper = 1'000'000;
        double pixelsPerRead = 5'000;  // what each reading costs besides its pixels
    };

    // One run of a pass.
    struct Run {
        TextOCR ocr;         // read with this one
        bool trial = false;  // a reading not made yet comes back empty (and counts in misses)
        // Readings asked for in this try that had not been read yet (they came back empty).
        std::function<size_t()> misses;
    };

    // Runs `pass` once on one thread, else until a run is given every reading it asks for.
    static void run(const TextOCR& ocr, const std::function<void(const Run&)>& pass, const Tuning& tuning);
    static void run(const TextOCR& ocr, const std::function<void(const Run&)>& pass);

    // Threads a batch of recognitions may use: ocr.parallelReads when set, else the
    // processors this process may run on.
    static int threads(const TextOCR& ocr);
};

}  // namespace VozudOzev
