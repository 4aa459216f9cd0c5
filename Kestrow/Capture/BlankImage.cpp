#include "Kestrow/Capture/BlankImage.hpp"

#include <cstdlib>

namespace Kestrow::BlankImage {

bool isBlank(const QImage& image, int tolerance) {
    if (image.width() < 1 || image.height() < 1) return true;
    const int sw = std::min(image.width(), 64);
    const int sh = std::min(image.height(), 64);
    // Sampled first, converted after: converting a whole large crop cost more than the rest of
    // the road from the release to the result window.
    QImage sample = image.scaled(sw, sh, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sample.isNull()) return false;
    const QRgb ref = sample.pixel(0, 0);
    for (int y = 0; y < sh; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(sample.constScanLine(y));
        for (int x = 0; x < sw; ++x) {
            const QRgb px = line[x];
            if (std::abs(qRed(px) - qRed(ref)) > tolerance || std::abs(qGreen(px) - qGreen(ref)) > tolerance ||
                std::abs(qBlue(px) - qBlue(ref)) > tolerance)
                return false;
        }
    }
    return true;
}

}  // namespace Kestrow::BlankImage
