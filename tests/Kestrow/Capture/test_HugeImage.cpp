/*
 * Checks HugeImage::make, which gives QImages of a requested size and format, and
 * HugeImage::release, which each test calls at its end. The first test runs several sizes and
 * formats, where an empty size must give a null image. The second expects an image of the same
 * size, made after an earlier one is gone, to start at the same bits.
 */
#include "Kestrow/Capture/HugeImage.hpp"

#include <gtest/gtest.h>

using namespace Kestrow;

TEST(HugeImage, Make_Should_GiveAWritableImageOfTheSizeAndFormat_When_Asked)
{
    const struct {
        const char* name;
        QSize size;
        QImage::Format format;
    } cases[] = {
        {"a screen", {2880, 1800}, QImage::Format_RGB32},
        {"odd sides", {333, 7}, QImage::Format_ARGB32_Premultiplied},
        {"not 32-bit: an ordinary image", {40, 30}, QImage::Format_RGB888},
        {"empty", {0, 10}, QImage::Format_RGB32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = HugeImage::make(c.size, c.format);
        if (c.size.isEmpty()) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), c.format);
        image.fill(Qt::red);
        // The bottom-right pixel shows the whole buffer can be written, e.g. (332, 6) for the 333
        // × 7 case.
        const QPoint last(c.size.width() - 1, c.size.height() - 1);
        image.setPixel(last, qRgb(1, 2, 3));
        const QImage copy = image;  // shares; the first write below detaches
        image.setPixel(0, 0, qRgb(4, 5, 6));
        EXPECT_EQ(copy.pixel(0, 0), QColor(Qt::red).rgb());
        EXPECT_EQ(image.pixel(0, 0), qRgb(4, 5, 6));
        EXPECT_EQ(copy.pixel(last), qRgb(1, 2, 3));
    }
    HugeImage::release();
}

TEST(HugeImage, Make_Should_ReuseTheMemoryOfAGoneImage_When_ItIsNotReleased)
{
    const QSize size(1440, 900);
    const uchar* first = nullptr;
    {
        const QImage image = HugeImage::make(size, QImage::Format_RGB32);
        first = image.constBits();
    }
    const QImage again = HugeImage::make(size, QImage::Format_RGB32);
    EXPECT_EQ(again.constBits(), first);
    HugeImage::release();
}
