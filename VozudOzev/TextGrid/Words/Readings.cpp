/*
 * Rewrites each word found in the readings map by address: through rewriteWords it gets the new
 * text, its confidence is capped, and its box is added to changed.
 */
#include "VozudOzev/TextGrid/Words/Readings.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>

namespace VozudOzev {

int rewriteReadings(std::vector<OCRLine>& lines, const Readings& readings, double confidence,
                    std::vector<BBox>& changed)
{
    if (readings.empty())
        return 0;
    return rewriteWords(lines, [&](OCRWord& w) {
        // Keys are word addresses, so a word matches only if lines has not been copied or
        // reallocated since the readings were taken.
        const auto it = readings.find(&w);
        if (it == readings.end())
            return false;
        w.text = Unicode::encode(it->second);
        // Taking the minimum only lowers confidence; a word already less sure keeps its own.
        w.confidence = std::min(w.confidence, confidence);
        changed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
