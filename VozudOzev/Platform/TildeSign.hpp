#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

#include <cstdint>
#include <vector>

namespace VozudOzev::TildeSign {

// What sets a tilde apart, in the glyph's pixels.
struct Shape {
    int minColumns = 6;        // inked columns, at least
    double minLength = 1.5;    // times as long as its ink is tall
    int minRise = 1;           // pixels its ink stands taller than the stroke is thick ...
    double minTaller = 1.25;   // ... and times as tall
    double ends = 0.125;       // share of the columns at each end left out (antialiasing)
    double minWave = 1.5;      // pixels the stroke's middle rises and falls along it ...
    double waveOfStroke = 0.35; // ... and times its thickness
};

// Whether the glyph in box is drawn as a tilde: one stroke that waves, its ink clearly
// taller than the stroke is thick and its middle higher at one end than at the other,
// where a hyphen is one flat bar whose every column holds the same rows. The page's ink
// is darker than its background.
bool drawnAt(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box,
             const Shape& shape);

// A tilde the recogniser read as a hyphen ("-nregex_name" for "~nregex_name") gets its
// tilde back when the glyph is drawn as one. symbols are the word's characters, in the
// page's pixels.
void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background);

}  // namespace VozudOzev::TildeSign
