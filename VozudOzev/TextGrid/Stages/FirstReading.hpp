#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/OCR/TextOCR.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassSwitches.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Stages/ReadWork.hpp"
#include "VozudOzev/TextGrid/Words/TintedArea.hpp"

#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// The page's reading, and the tinted area readTintedCells reads. Where there are processors
// for it the area is found beside the page's reading and its own reading started as soon as
// it is known: on a page of shaded rows it is most of the page, and finding it took up to a
// tenth of a capture before the page's reading could start. Nothing is started on one
// processor, where the readings could only take turns; either way they read the same.
struct FirstReading {
    TextOCR ocr;  // the recogniser of the page's reading and of its passes
    std::vector<OCRLine> lines;
    std::optional<TintedArea> tinted;
};

FirstReading readFirst(const TextOCR& ocr, const Image& image, const std::vector<ScreenPass<ReadWork>>& passes,
                       const PassSwitches& switches, std::vector<std::string>& notes);

}  // namespace VozudOzev
