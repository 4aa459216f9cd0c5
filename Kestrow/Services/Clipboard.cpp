/*
 * Turns a table into clipboard data in three formats, copies it either as shown or through the
 * replaceable normaliser, reads the stored copy and header modes, and crops an image to a table's
 * box.
 */
#include "Kestrow/Services/Clipboard.hpp"

#include "VozudOzev/Export/TableExport.hpp"


#include <algorithm>
#include <cmath>

namespace Kestrow::Clipboard {

std::function<VozudOzev::Table(const VozudOzev::Table&)> normalizer = [](const VozudOzev::Table& t) { return t; };
VozudOzev::LocaleOverrides xlsxOverrides;

CopyMode defaultCopyMode(const std::optional<QString>& stored)
{
    // A missing value or any other text, including "Normalized", gives the as-shown mode.
    return stored == QStringLiteral("normalized") ? CopyMode::normalized : CopyMode::asShown;
}

VozudOzev::AIContext::HeaderMode aiHeaderMode(const std::optional<QString>& stored)
{
    return stored == QStringLiteral("keepRows") ? VozudOzev::AIContext::HeaderMode::keepRows
                                                : VozudOzev::AIContext::HeaderMode::joined;
}

std::unique_ptr<QMimeData> mimeData(const VozudOzev::Table& table)
{
    auto data = std::make_unique<QMimeData>();
    const QString tsv = QString::fromStdString(VozudOzev::TableExport::tsv(table));
    data->setHtml(QString::fromStdString(VozudOzev::TableExport::html(table, table.leadingHeaderRows())));
    data->setText(tsv);
    // Plain text and the TSV type carry the same text, the latter as UTF-8 bytes.
    data->setData(QString::fromLatin1(tsvMimeType), tsv.toUtf8());
    return data;
}

void copyRaw(const VozudOzev::Table& table, ClipboardWriter& clipboard)
{
    clipboard.setMimeData(mimeData(table));
}

void copy(const VozudOzev::Table& table, CopyMode mode, ClipboardWriter& clipboard)
{
    copyRaw(mode == CopyMode::normalized ? normalizer(table) : table, clipboard);
}

QImage crop(const QImage& image, const std::optional<VozudOzev::BBox>& box, double margin)
{
    // A box with zero, negative or NaN width or height leaves the image whole.
    if (!box || !(box->w > 0) || !(box->h > 0))
        return image;
    const double x0 = std::max(box->x - margin, 0.0);
    const double y0 = std::max(box->y - margin, 0.0);
    const double x1 = std::min(box->x + box->w + margin, static_cast<double>(image.width()));
    const double y1 = std::min(box->y + box->h + margin, static_cast<double>(image.height()));
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) || x1 <= x0 || y1 <= y0)
        return image;
    // Rounding outward: box x 10, y 20, w 30, h 40 with margin 5 on a 100 by 100 image gives x 5
    // to 45 and y 15 to 65, so a 40 by 50 rect whose inclusive corners are (5, 15) and (44, 64).
    const QRect rect(QPoint(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0))),
                     QPoint(static_cast<int>(std::ceil(x1)) - 1, static_cast<int>(std::ceil(y1)) - 1));
    if (rect.isEmpty())
        return image;
    return image.copy(rect);
}

}  // namespace Kestrow::Clipboard
