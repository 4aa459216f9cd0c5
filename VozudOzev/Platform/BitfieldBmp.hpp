#pragma once

#include "VozudOzev/Platform/Leptonica.hpp"

#include <cstdint>
#include <span>

// BMP files whose pixels are laid out by colour masks (BI_BITFIELDS, BI_ALPHABITFIELDS):
// 32-bit BMPs with alpha as image editors write them, and 16-bit 5-6-5 ones. Leptonica
// refuses every BMP with a compression field set, these included, though they hold plain
// pixels.
namespace VozudOzev::BitfieldBmp {

// True for a BMP of 16 or 32 bits per pixel laid out by masks.
bool applies(std::span<const std::uint8_t> bytes);

// The pixels as 32-bit RGBA (four samples when the file has an alpha mask that is used);
// nothing when the masks or the size do not fit the file. The caller has checked the
// size against the limits (ImageHeader).
Leptonica::PixPtr decode(std::span<const std::uint8_t> bytes);

}  // namespace VozudOzev::BitfieldBmp
