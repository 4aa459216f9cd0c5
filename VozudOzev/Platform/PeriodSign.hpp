#pragma once

#include "VozudOzev/Platform/DongSign.hpp"
#include "VozudOzev/Platform/PageWord.hpp"

#include <cstdint>
#include <vector>

namespace VozudOzev::PeriodSign {

// What sets a full stop apart, in the glyph's pixels, against the word's other characters.
struct Shape {
    double maxAspect = 1.6;     // times as wide as tall (or as tall as wide), at most: a dot
    double maxHeight = 0.4;     // of the word's median character height, at most
    double baseline = 0.15;     // of that height the dot's foot may stand off the baseline
    double inkShare = 0.5;      // of the strongest contrast in the box that counts as ink
    int minOthers = 2;          // other characters of the word that show its baseline
};

// Whether the glyph in box is drawn as a full stop: one round dot, small beside the word's
// characters, its foot on their baseline (the middle foot of `others`). A hyphen is a bar
// twice as wide as it is thick standing half way up the small letters; a low double quote
// is two marks. The page's ink is darker or lighter than its background.
bool drawnAt(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box,
             const std::vector<BBox>& others, const Shape& shape);

// A full stop the recogniser read as a hyphen or a low quote ("-note.gnu.property" for
// ".note.gnu.property", "„note" for ".note") gets its stop back where the glyph is drawn as
// one. symbols are the word's characters, in the page's pixels.
void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background, const Shape& shape = {});

}  // namespace VozudOzev::PeriodSign
