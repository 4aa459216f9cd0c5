#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"

namespace VozudOzev {

// Nothing but marks: no letter, digit or symbol a cell would hold.
bool marksOnly(const OCRWord& w);

}  // namespace VozudOzev
