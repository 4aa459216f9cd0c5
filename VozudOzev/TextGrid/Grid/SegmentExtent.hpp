#pragma once

#include "VozudOzev/OCR/TextSegment.hpp"

#include <cstddef>
#include <vector>

// How far a group of text segments (a line, a row) reaches up and down.
namespace VozudOzev::SegmentExtent {

// The top of the highest of `segs[ids]`; infinity for none.
double top(const std::vector<TextSegment>& segs, const std::vector<size_t>& ids);

// The foot of the lowest of `segs[ids]`; minus infinity for none.
double bottom(const std::vector<TextSegment>& segs, const std::vector<size_t>& ids);

}  // namespace VozudOzev::SegmentExtent
