#include "Kestrow/Services/ImageConversion.hpp"

#include <gtest/gtest.h>

using namespace Kestrow;

namespace {

// A few pixels of every kind a screen or a file gives: grey levels, pure channels, mixes.
QImage pattern(QImage::Format format, int alpha)
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(37 * x + 11 * y, 255 - 29 * x, 50 * y, alpha));
    return image.convertToFormat(format);
}

// What the library must see: each pixel's colour over white, rounded as the painter does.
std::vector<std::uint8_t> overWhite(const QImage& image)
{
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            for (int v : {c.red(), c.green(), c.blue()})
                bytes.push_back(static_cast<std::uint8_t>((v * c.alpha() + 255 * (255 - c.alpha()) + 127) / 255));
        }
    return bytes;
}

}  // namespace

TEST(ImageConversion, ToLibrary_Should_GiveEachPixelOverWhite_When_OpaqueOrTranslucent)
{
    const struct {
        const char* name;
        QImage image;
        int tolerance;  // opaque pixels pass exactly; blending may round either way
    } cases[] = {
        {"RGB32", pattern(QImage::Format_RGB32, 255), 0},
        {"ARGB32 opaque", pattern(QImage::Format_ARGB32, 255), 0},
        {"RGB888", pattern(QImage::Format_RGB888, 255), 0},
        {"greyscale", pattern(QImage::Format_Grayscale8, 255), 0},
        {"ARGB32 translucent", pattern(QImage::Format_ARGB32, 128), 1},
        {"ARGB32 clear", pattern(QImage::Format_ARGB32, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VozudOzev::Image out = ImageConversion::toLibrary(c.image);
        ASSERT_EQ(out.width, c.image.width());
        ASSERT_EQ(out.height, c.image.height());
        const std::vector<std::uint8_t> want = overWhite(c.image);
        ASSERT_EQ(out.rgb.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(out.rgb[i], want[i], c.tolerance) << "byte " << i;
    }
}
