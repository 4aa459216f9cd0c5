#include "VozudOzev/TextGrid/Passes/ScreenPage.hpp"

#include "VozudOzev/Model/Median.hpp"

namespace VozudOzev {

ScreenPage::ScreenPage(const Image& image_) : image(image_)
{
    // A page too small or short of pixels for its size has no greys; the passes check sizes.
    if (image.width > 0 && image.height > 0 &&
        image.rgb.size() >= static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        grey = image.grey();
}

double ScreenPage::textHeightOf(const std::vector<OCRLine>& lines)
{
    if (!textHeight) {
        std::vector<double> heights;
        for (const OCRLine& line : lines)
            for (const OCRWord& w : line.words)
                heights.push_back(w.bbox.h);
        textHeight = heights.empty() ? 0 : upperMedian(heights);
    }
    return *textHeight;
}

}  // namespace VozudOzev
