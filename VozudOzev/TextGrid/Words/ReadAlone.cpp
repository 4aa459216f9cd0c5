#include "VozudOzev/TextGrid/Words/ReadAlone.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace VozudOzev {

// One word read by itself, enlarged as the other re-reads are.
std::optional<UnsureWords::Reading> readEnlarged(const TextOCR& ocr, const Image& crop)
{
    const std::optional<Image> big = crop.scaled(3.0);
    if (!big)
        return std::nullopt;
    TextOCR once = ocr;
    once.minimumTextHeight = 0.0f;
    UnsureWords::Reading reading{{}, 1.0};
    for (const OCRLine& line : once.recognize(*big)) {
        reading.text += (reading.text.empty() ? "" : " ") + line.text;
        reading.confidence = std::min(reading.confidence, line.confidence);
    }
    return reading.text.empty() ? std::nullopt : std::optional<UnsureWords::Reading>(reading);
}

// The box alone, no margin (the cell's own lines stand a few pixels off), enlarged as the
// other re-reads are; with the lowest line confidence of that reading.
std::optional<UnsureWords::Reading> readAlone(const TextOCR& ocr, const Image& image, const BBox& box)
{
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y)) - 1);
    const int x1 = std::min(image.width, static_cast<int>(std::ceil(box.maxX())) + 1);
    const int y1 = std::min(image.height, static_cast<int>(std::ceil(box.maxY())) + 1);
    if (x1 - x0 < 2 || y1 - y0 < 2)
        return std::nullopt;
    return readEnlarged(ocr, image.cropped(x0, y0, x1, y1));
}

}  // namespace VozudOzev
