/*
 * Converts between Qt images and the library's packed 8-bit RGB image in both directions by
 * copying scan lines into or out of a byte buffer of width × height × 3. Images with alpha are
 * first flattened over white, and images past the library's limits come back empty.
 */
#include "Kestrow/Services/ImageConversion.hpp"

#include <QPainter>

#include <cstring>

namespace Kestrow::ImageConversion {

namespace {

QImage overWhite(const QImage& image)
{
    QImage rgb(image.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    QPainter painter(&rgb);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QImage source = image;
    // With a device pixel ratio above 1, drawImage would paint the picture at a fraction of its
    // pixel size; at 1, each source pixel lands on one target pixel.
    source.setDevicePixelRatio(1);
    painter.drawImage(0, 0, source);
    return rgb;
}

}  // namespace

VozudOzev::Image toLibrary(const QImage& image)
{
    // The product is taken in long long so that two sides within maxSide cannot overflow int
    // before the pixel limit is checked.
    if (image.isNull() || image.width() > VozudOzev::Image::maxSide || image.height() > VozudOzev::Image::maxSide ||
        static_cast<long long>(image.width()) * image.height() > VozudOzev::Image::maxPixels)
        return {};
    // An opaque picture (every screen capture) converts straight; only one with alpha is laid
    // over white, which costs a fill and a blend over the whole picture.
    const QImage rgb = image.hasAlphaChannel() ? overWhite(image) : image.convertToFormat(QImage::Format_RGB888);
    VozudOzev::Image out;
    out.width = rgb.width();
    out.height = rgb.height();
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    const size_t rowBytes = static_cast<size_t>(out.width) * 3;
    // The copy goes row by row because Qt pads each scan line to four bytes, while the buffer
    // packs rows with no gap: a 5-pixel row holds 15 bytes of colour but takes 16 in the QImage.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgb.data() + y * rowBytes, rgb.constScanLine(y), rowBytes);
    return out;
}

QImage fromLibrary(const VozudOzev::Image& image)
{
    if (image.empty())
        return {};
    QImage out(image.width, image.height, QImage::Format_RGB888);
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.rgb.data() + y * rowBytes, rowBytes);
    return out;
}

}  // namespace Kestrow::ImageConversion
