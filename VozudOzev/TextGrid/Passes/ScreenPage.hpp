#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace VozudOzev {

// One page as the screen table passes see it, made once per image and handed to each pass:
// the image, its greys, and what the passes measure of its text once they know it (the text
// height, the character pitch of monospace text).
struct ScreenPage {
    const Image& image;
    std::vector<std::uint8_t> grey;         // image.grey(), width * height
    std::optional<double> textHeight;       // the median word height, once measured
    std::optional<double> pitch;            // monospace text's character pitch, once found

    explicit ScreenPage(const Image& image_);

    // The ink inside a box of the page.
    InkMask inkIn(const BBox& box) const { return InkMask::of(image, box); }

    // The text height measured on lines, kept from the first time it is asked for: the
    // re-reading passes all measure in the height the page's reading showed.
    double textHeightOf(const std::vector<OCRLine>& lines);
};

}  // namespace VozudOzev
