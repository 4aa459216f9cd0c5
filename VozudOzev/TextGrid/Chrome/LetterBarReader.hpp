#pragma once

#include "VozudOzev/OCR/TextOCR.hpp"
#include "VozudOzev/TextGrid/Chrome/SheetLetterBar.hpp"

namespace VozudOzev {

// A sheet's letter bar read with capitals only.
SheetLetterBar::Reader capitalsOf(const TextOCR& ocr);

}  // namespace VozudOzev
