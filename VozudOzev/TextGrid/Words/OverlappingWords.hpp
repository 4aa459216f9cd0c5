#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"

#include <functional>
#include <string>
#include <vector>

namespace VozudOzev::OverlappingWords {

// Reads one box of the image again: the texts of the lines read there, none when nothing is.
using Reader = std::function<std::vector<std::string>(const BBox&)>;

// A word that sits between two text rows (a label centred on rows it spans) is sometimes
// read as pieces on two lines whose boxes overlap ("Supoli" over "upplies"). Such pieces are
// read again as one box and replaced by that reading, a line of its own, when it reads as
// one line: two lines there are two rows' words, and the pieces stay. Returns how many
// boxes were read again.
int rejoin(std::vector<OCRLine>& lines, const Reader& reread);

}  // namespace VozudOzev::OverlappingWords
