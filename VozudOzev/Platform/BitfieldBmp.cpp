/*
 * Decodes BMPs whose pixels are laid out by colour masks into a 32-bit Leptonica image. applies
 * checks the signature, info header size, bit depth and compression. layout reads the size, pixel
 * offset, row stride and masks, and rejects files too short for their rows or with masks that are
 * not one run of bits. decode reads each pixel little-endian, scales every channel to 0–255 and
 * composes RGBA, turning bottom-up files upright.
 */
#include "VozudOzev/Platform/BitfieldBmp.hpp"

#include <leptonica/allheaders.h>

#include <bit>
#include <cstdlib>
#include <optional>

namespace VozudOzev::BitfieldBmp {

namespace {

constexpr std::uint32_t biBitfields = 3;
constexpr std::uint32_t biAlphaBitfields = 6;
// File header (14) then the info header; the masks follow its first 40 bytes either way.
constexpr std::size_t infoAt = 14;
constexpr std::size_t masksAt = 54;

// Reads n bytes from at as a little-endian number, taking the highest byte first (bytes 0x34 0x12
// with n = 2 give 0x1234); it does no bounds check, so callers keep at + n inside b.
std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int n)
{
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

// One channel's mask: where it starts and how many bits it holds (contiguous, at most 16).
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t top = 0;  // the largest value, which reads as 255

    // Scales the field to 0–255. For 5-6-5 red, mask 0xF800 gives shift 11 and top 31, so a field
    // of 16 reads as 16 * 255 / 31 = 131.
    std::uint8_t value(std::uint32_t pixel) const
    {
        if (top == 0)
            return 0;
        return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / top);
    }
};

// A zero mask is no failure: it yields an empty channel that reads as 0. The run test holds only
// for ones from bit 0 up (0x1F & 0x20 == 0). The 16-bit cap keeps top * 255 within 32 bits.
std::optional<Channel> channel(std::uint32_t mask)
{
    Channel c;
    if (mask == 0)
        return c;
    c.mask = mask;
    c.shift = std::countr_zero(mask);
    const std::uint32_t bits = mask >> c.shift;
    if ((bits & (bits + 1)) != 0 || std::popcount(bits) > 16)
        return std::nullopt;  // not one run of bits
    c.top = bits;
    return c;
}

struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::size_t pixelsAt = 0;
    std::size_t stride = 0;
    Channel r, g, b, a;
};

std::optional<Layout> layout(std::span<const std::uint8_t> bytes)
{
    if (!applies(bytes))
        return std::nullopt;
    const std::uint32_t infoSize = le(bytes, infoAt, 4);
    const std::uint32_t compression = le(bytes, infoAt + 16, 4);
    // The alpha mask is read when the compression names it or the info header is at least 56 bytes
    // long.
    const bool hasAlphaMask = compression == biAlphaBitfields || infoSize >= 56;
    if (bytes.size() < masksAt + (hasAlphaMask ? 16 : 12))
        return std::nullopt;
    Layout l;
    l.width = static_cast<std::int32_t>(le(bytes, infoAt + 4, 4));
    const auto height = static_cast<std::int32_t>(le(bytes, infoAt + 8, 4));
    l.topDown = height < 0;
    l.height = static_cast<int>(std::llabs(static_cast<long long>(height)));
    l.bitsPerPixel = static_cast<int>(le(bytes, infoAt + 14, 2));
    l.pixelsAt = le(bytes, 10, 4);
    if (l.width <= 0 || l.height <= 0)
        return std::nullopt;
    // Rows are padded to whole 4-byte words: width 3 at 16 bits gives (48 + 31) / 32 * 4 = 8
    // bytes.
    l.stride = (static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.bitsPerPixel) + 31) / 32 * 4;
    // Dividing the bytes left by the stride, rather than multiplying the stride by the height,
    // cannot overflow.
    if (l.pixelsAt > bytes.size() || (bytes.size() - l.pixelsAt) / l.stride < static_cast<std::size_t>(l.height))
        return std::nullopt;
    const auto r = channel(le(bytes, masksAt, 4)), g = channel(le(bytes, masksAt + 4, 4)),
               b = channel(le(bytes, masksAt + 8, 4));
    const auto a = channel(hasAlphaMask ? le(bytes, masksAt + 12, 4) : 0);
    if (!r || !g || !b || !a)
        return std::nullopt;
    l.r = *r;
    l.g = *g;
    l.b = *b;
    l.a = *a;
    return l;
}

}  // namespace

bool applies(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < masksAt || bytes[0] != 'B' || bytes[1] != 'M' || le(bytes, infoAt, 4) < 40)
        return false;
    const std::uint32_t bits = le(bytes, infoAt + 14, 2), compression = le(bytes, infoAt + 16, 4);
    return (compression == biBitfields || compression == biAlphaBitfields) && (bits == 16 || bits == 32);
}

Leptonica::PixPtr decode(std::span<const std::uint8_t> bytes)
{
    const auto l = layout(bytes);
    if (!l)
        return nullptr;
    Leptonica::PixPtr pix(pixCreate(l->width, l->height, 32));
    if (!pix)
        return nullptr;
    l_uint32* data = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    // 2 or 4 bytes per pixel, since applies admits only 16 and 32 bits.
    const int step = l->bitsPerPixel / 8;
    // A mask for alpha with every pixel at 0 is a file that never meant transparency.
    bool anyAlpha = false;
    for (int y = 0; y < l->height; ++y) {
        // A positive height means the file stores its bottom row first.
        const std::size_t row = l->pixelsAt + l->stride * static_cast<std::size_t>(l->topDown ? y : l->height - 1 - y);
        l_uint32* line = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(wpl);
        for (int x = 0; x < l->width; ++x) {
            const std::uint32_t p = le(bytes, row + static_cast<std::size_t>(x * step), step);
            const std::uint8_t alpha = l->a.mask != 0 ? l->a.value(p) : 255;
            anyAlpha = anyAlpha || alpha != 0;
            composeRGBAPixel(l->r.value(p), l->g.value(p), l->b.value(p), alpha, line + x);
        }
    }
    if (l->a.mask != 0 && anyAlpha)
        pixSetSpp(pix.get(), 4);
    return pix;
}

}  // namespace VozudOzev::BitfieldBmp
