#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/OCR/TextOCR.hpp"
#include "VozudOzev/TextGrid/Words/TintedArea.hpp"

#include <vector>

namespace VozudOzev {

// What a re-reading pass works on: the page's lines so far, the recogniser of this run
// (ReadAhead), and the page's tinted area, found once for the page's reading and each try.
struct ReadWork {
    const TextOCR& ocr;
    std::vector<OCRLine>& lines;
    const TintedArea* tinted = nullptr;  // none, or readTintedCells is skipped
};

}  // namespace VozudOzev
