/*
 * Builds bitfield BMP files byte by byte from a BmpSpec, choosing header size, bit depth, channel
 * masks, row order and pixels for each case, then checks what the Leptonica wrapper decodes from
 * them. Each good file goes down both roads: it is written to a temporary file for readFile and
 * passed as bytes to readMemory, and the two images must match. The second test uses masks that
 * are not one run of bits, a mask wider than a channel, and a file cut short. BitfieldBmp must
 * still claim each of these, yet both it and readMemory must refuse them.
 */
#include "VozudOzev/Platform/BitfieldBmp.hpp"
#include "VozudOzev/Platform/Leptonica.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace VozudOzev;

namespace {

// With the defaults, the file is 2 pixels wide, 32-bit and bottom-up, with a V5 header and masks
// for red, green, blue and alpha in that order.
struct BmpSpec {
    int infoSize = 124;  // 40, 108 (V4) or 124 (V5)
    int bits = 32;
    std::uint32_t compression = 3;  // BI_BITFIELDS
    std::array<std::uint32_t, 4> masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    int width = 2;
    bool topDown = false;
    std::vector<std::vector<std::uint32_t>> rows;  // top row first
};

// Appends the low n bytes of v, least significant first, which is the byte order of every BMP
// field; a negative height passed in keeps its two's complement bytes.
void put(std::vector<std::uint8_t>& b, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A BMP laid out by masks, as ImageMagick writes 32-bit ones with alpha (V5 header).
std::vector<std::uint8_t> bmp(const BmpSpec& s)
{
    const int height = static_cast<int>(s.rows.size());
    // Only a 40-byte header carries its masks after it: three masks (12 bytes), or four when
    // compression is 6. The larger headers hold the masks inside.
    const int trailingMasks = s.infoSize == 40 ? (s.compression == 6 ? 16 : 12) : 0;
    // Rows pad to whole 4-byte words: 3 pixels of 16 bits are 48 bits, (48 + 31) / 32 = 2 words,
    // so 8 bytes with 2 of padding.
    const int stride = (s.width * s.bits + 31) / 32 * 4;
    const std::uint32_t offset = 14 + s.infoSize + trailingMasks;
    std::vector<std::uint8_t> b{'B', 'M'};
    put(b, offset + stride * height, 4);
    put(b, 0, 4);
    put(b, offset, 4);
    put(b, s.infoSize, 4);
    put(b, s.width, 4);
    put(b, s.topDown ? -height : height, 4);
    put(b, 1, 2);
    put(b, s.bits, 2);
    put(b, s.compression, 4);
    put(b, stride * height, 4);
    put(b, 2835, 4);  // 72 dpi
    put(b, 2835, 4);
    put(b, 0, 4);
    put(b, 0, 4);
    // V4 and V5 headers get all four masks right after the 40 common bytes; resizing to offset
    // then zero-fills the rest of the header.
    const int maskCount = s.infoSize > 40 ? 4 : trailingMasks / 4;
    for (int i = 0; i < maskCount; ++i)
        put(b, s.masks[static_cast<size_t>(i)], 4);
    b.resize(offset, 0);
    for (int y = 0; y < height; ++y) {
        // A bottom-up file stores the last row first, so the spec's top-first rows are taken in
        // reverse unless topDown is set.
        const auto& row = s.rows[static_cast<size_t>(s.topDown ? y : height - 1 - y)];
        for (std::uint32_t p : row)
            put(b, p, s.bits / 8);
        b.resize(offset + static_cast<size_t>(stride) * static_cast<size_t>(y + 1), 0);
    }
    return b;
}

using RGB = std::array<int, 3>;

// Flattens the image row by row into the first three bytes at each pixel, to compare with the
// expected red, green and blue triples.
std::vector<RGB> pixels(const Image& image)
{
    std::vector<RGB> out;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            out.push_back({p[0], p[1], p[2]});
        }
    return out;
}

}  // namespace

TEST(BitfieldBmp, ReadsMaskedPixelsOnTheFileAndMemoryRoads)
{
    BmpSpec alpha;  // red, half-covered green / transparent blue, white
    // The half-covered green (alpha 128) is expected as 127 in red and blue, as if laid over
    // white, and the fully transparent blue is expected as white. Where every alpha is 0, the
    // pixels keep their plain colours.
    alpha.rows = {{0xFFFF0000, 0x8000FF00}, {0x000000FF, 0xFFFFFFFF}};
    BmpSpec unusedAlpha = alpha;  // every alpha 0: a file that never meant transparency
    unusedAlpha.infoSize = 108;
    unusedAlpha.topDown = true;
    unusedAlpha.rows = {{0x00FF0000, 0x0000FF00}, {0x000000FF, 0x00FFFFFF}};
    BmpSpec rgb565;  // 16 bits, masks after a plain header, rows padded to four bytes
    rgb565.infoSize = 40;
    rgb565.bits = 16;
    rgb565.masks = {0xF800, 0x07E0, 0x001F, 0};
    rgb565.width = 3;
    // 0x8410 holds red 16 of 31, green 32 of 63 and blue 16 of 31, and is expected as 131, 129 and
    // 131: each value scaled to 255 and rounded down.
    rgb565.rows = {{0xF800, 0x07E0, 0x001F}, {0x8410, 0xFFFF, 0x0000}};
    const struct {
        const char* name;
        BmpSpec spec;
        std::vector<RGB> want;
    } cases[] = {
        {"32-bit with alpha", alpha, {{255, 0, 0}, {127, 255, 127}, {255, 255, 255}, {255, 255, 255}}},
        {"alpha mask unused", unusedAlpha, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}},
        {"16-bit 5-6-5", rgb565, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {131, 129, 131}, {255, 255, 255}, {0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> data = bmp(c.spec);
        // The process id keeps parallel runs from sharing one file. The file is removed before the
        // assertions, so an early return cannot leave it behind.
        const std::string path = testing::TempDir() + "/bitfields-" + std::to_string(getpid()) + ".bmp";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                    static_cast<std::streamsize>(data.size()));
        const auto decoded = Leptonica::readFile(path);
        std::remove(path.c_str());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(pixels(decoded->image), c.want);
        EXPECT_EQ(std::make_pair(decoded->xres, decoded->yres), std::make_pair(72, 72));
        const auto fromMemory = Leptonica::readMemory(data);
        ASSERT_TRUE(fromMemory);
        EXPECT_EQ(*fromMemory, decoded->image);
    }
}

TEST(BitfieldBmp, RefusesMasksAndSizesThatDoNotFit)
{
    BmpSpec good;
    good.rows = {{0xFFFF0000, 0xFF00FF00}};
    BmpSpec scattered = good;
    scattered.masks[1] = 0x00F0F000;
    BmpSpec wide = good;
    wide.masks[0] = 0xFFFFFFFF;  // more bits than a channel holds
    std::vector<std::uint8_t> cut = bmp(good);
    // Dropping 3 bytes leaves the last row short of its stride.
    cut.resize(cut.size() - 3);
    for (const auto& data : {bmp(scattered), bmp(wide), cut}) {
        EXPECT_TRUE(BitfieldBmp::applies(data));
        EXPECT_FALSE(BitfieldBmp::decode(data));
        EXPECT_FALSE(Leptonica::readMemory(data));
    }
    // The two signature bytes alone are not enough for applies to claim the data.
    EXPECT_FALSE(BitfieldBmp::applies(std::vector<std::uint8_t>{'B', 'M'}));
}
