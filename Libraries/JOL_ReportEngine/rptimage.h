#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace RptImage {

// Largest picture a template or data source may bring: 64 million pixels. A hostile header
// could otherwise ask for gigabytes before a single pixel is read.
constexpr qint64 maxPixels = 64ll * 1024 * 1024;

// Decodes image bytes (format detected when none is given); a null image when they do not
// decode or are too large.
inline QImage decode(const QByteArray &bytes, const char *format = nullptr)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return QImage();
    return reader.read();
}

} // namespace RptImage
