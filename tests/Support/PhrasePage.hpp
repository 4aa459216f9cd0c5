#pragma once

#include "VozudOzev/OCR/TextSegment.hpp"

#include <vector>

namespace TestSupport {

// Lines of phrases 10 px tall, each phrase given by its x, as indices into the phrases the
// row passes take.
struct PhrasePage {
    std::vector<VozudOzev::TextSegment> segs;
    std::vector<std::vector<size_t>> rows;

    void row(double top, const std::vector<double>& xs)
    {
        rows.emplace_back();
        for (double x : xs) {
            rows.back().push_back(segs.size());
            segs.push_back(VozudOzev::TextSegment{"t", VozudOzev::BBox{x, top, 30, 10}, 0.9});
        }
    }
};

}  // namespace TestSupport
