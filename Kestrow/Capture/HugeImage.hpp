#pragma once

#include <QImage>
#include <QSize>

namespace Kestrow::HugeImage {

// A fresh 32-bit image (contents undefined) in memory of its own that the kernel may back with
// huge pages. A whole screen's copy faulted in 4 KiB pages cost more than copying it; in 2 MiB
// pages the faults are a handful. When the last copy goes its memory is kept for the next image
// of the same size until `release`. Falls back to an ordinary image where no such memory is to
// be had.
QImage make(QSize size, QImage::Format format);

// Hands the kept memory back to the system (an idle tray application keeps none).
void release();

}  // namespace Kestrow::HugeImage
