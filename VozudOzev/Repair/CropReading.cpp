/*
 * Re-reads a single box of the image with a copy of the page's recogniser, and caps the confidence
 * of cells filled that way.
 */
#include "VozudOzev/Repair/CropReading.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev::CropReading {

void cap(AssembledCell& cell)
{
    // An absent confidence becomes 0.5 and a higher one drops to 0.5, while a lower one stays.
    cell.confidence = std::min(cell.confidence.value_or(maxConfidence), maxConfidence);
}

std::vector<std::string> readLines(const TextOCR& ocr, const Image& image, const BBox& box, double scale,
                                   std::string_view characters)
{
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.w) || !std::isfinite(box.h))
        return {};
    // A box at x 3 with width 10 in a 100 px wide image, for example, gives left 0 and right 19.
    const double left = std::floor(std::max(box.x - 6, 0.0));
    const double top = std::floor(std::max(box.y - 6, 0.0));
    const double right = std::ceil(std::min(box.x + box.w + 6, static_cast<double>(image.width)));
    const double bottom = std::ceil(std::min(box.y + box.h + 6, static_cast<double>(image.height)));
    if (right - left < 2 || bottom - top < 2)
        return {};
    const Image crop = image.cropped(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                     static_cast<int>(bottom));
    if (crop.empty())
        return {};
    const std::optional<Image> big = crop.scaled(scale);
    if (!big)
        return {};

    // The settings change on a copy, so the caller's recogniser keeps its minimum height and
    // character set.
    TextOCR once = ocr;
    once.minimumTextHeight = 0.0f;
    once.characters = characters;
    std::vector<std::string> texts;
    for (const OCRLine& line : once.recognize(*big))
        if (!Unicode::trimmed(line.text).empty())
            texts.push_back(line.text);
    return texts;
}

std::optional<std::string> read(const TextOCR& ocr, const Image& image, const BBox& box, double scale,
                                std::string_view characters)
{
    const std::vector<std::string> texts = readLines(ocr, image, box, scale, characters);
    if (texts.empty())
        return std::nullopt;
    // Lines are joined in the order the recogniser returned them.
    std::string text = texts.front();
    for (size_t i = 1; i < texts.size(); ++i)
        text += ' ' + texts[i];
    return text;
}

}  // namespace VozudOzev::CropReading
