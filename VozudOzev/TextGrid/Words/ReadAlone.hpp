#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/OCR/TextOCR.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Words/UnsureWords.hpp"

#include <optional>

namespace VozudOzev {

// One word read by itself, enlarged as the other re-reads are.
std::optional<UnsureWords::Reading> readEnlarged(const TextOCR& ocr, const Image& crop);

// The box alone, no margin (the cell's own lines stand a few pixels off), enlarged as the
// other re-reads are; with the lowest line confidence of that reading.
std::optional<UnsureWords::Reading> readAlone(const TextOCR& ocr, const Image& image, const BBox& box);

}  // namespace VozudOzev
