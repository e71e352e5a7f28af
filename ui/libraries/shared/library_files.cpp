#include "ui/libraries/shared/library_files.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>
#include <QUuid>

namespace velmor::ui {

bool save_file_atomically(QString const& path, QByteArray const& bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool save_png_atomically(QString const& path, QImage const& image)
{
    if (image.isNull()) {
        return false;
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image) || encoded.isEmpty()) {
        return false;
    }
    return save_file_atomically(path, encoded);
}

QString new_library_entry_id()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace velmor::ui
