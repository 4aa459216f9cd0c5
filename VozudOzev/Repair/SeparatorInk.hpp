#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <optional>
#include <string>
#include <string_view>

// The small marks drawn on the baseline between digits (decimal and group separators),
// counted from the pixels of a text box, independently of any reading.
namespace VozudOzev::SeparatorInk {

// '-' for a minus sign before the digits (also one touching its digit in small print), then one character per separator, left to
// right: ',' when it drops two pixels or more below the baseline, '.' when it ends on
// it, '?' otherwise (small text). Nothing when the box holds too little
// ink to tell (fewer than two glyphs of text height, unless the one shows a minus).
std::optional<std::string> marks(const Image& image, const BBox& box);

// Blanks drawn between digits as a group separator (a space or a thin space), counted
// from the glyphs of a number read as `digits` with nothing between them: a step from one
// digit to the next a clear part of a pitch wider than the usual one, with no mark under
// it, where groups of three follow. Nothing for fewer than four digits, or when the box
// holds more glyphs of text height than digits.
std::optional<int> blanks(const Image& image, const BBox& box, std::string_view digits);

// Whether a blank stands between a number's last digit and the sign drawn after it ("28 %"
// or "28%"), from the glyphs of a number of `digits` digits and one sign: the gap before
// the sign against the gaps between digits with no mark between them. Nothing when the box
// holds other glyphs, no such gap to compare with, or a gap between the two.
std::optional<bool> blankBeforeSign(const Image& image, const BBox& box, size_t digits);

// The height of the digits drawn in a text box (top to baseline, in pixels), or nothing
// when it holds fewer than two glyphs of text height.
std::optional<double> digitHeight(const Image& image, const BBox& box);

// Whether the ink shows what a reading lost: a minus sign it did not write, more
// separators than it wrote (NumberPattern::writtenMarks), or as many with one of a clear
// other kind. Fewer marks in the ink prove nothing: a small dot can touch its digit.
bool contradicts(const std::string& written, const std::string& marks);

}  // namespace VozudOzev::SeparatorInk
