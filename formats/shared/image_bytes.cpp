/*
 * Encodes an image into memory through a QBuffer and reports failure as an exception.
 */
#include "formats/shared/image_bytes.h"

#include <QBuffer>
#include <QImageWriter>

#include <stdexcept>

namespace velmor::formats {

QByteArray encode_image_bytes(QImage const& image, QByteArray const& format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) {
        writer.setQuality(quality);
    }
    // An empty result counts as a failure even if the writer reports success, so a caller never
    // receives zero bytes.
    if (!writer.write(image) || bytes.isEmpty()) {
        QString const reason = writer.errorString();
        throw std::runtime_error(reason.isEmpty() ? "The image could not be encoded." : reason.toStdString());
    }
    return bytes;
}

} // namespace velmor::formats
