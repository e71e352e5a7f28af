#include "ui/libraries/shared/library_files.h"

#include "formats/shared/file_io.h"
#include "formats/shared/image_bytes.h"

#include <QUuid>

#include <stdexcept>

namespace velmor::ui {

bool save_file_atomically(QString const& path, QByteArray const& bytes)
{
    try {
        formats::write_file_atomically(path, bytes, "Could not open the library file for writing.",
            "Could not write the library file.");
        return true;
    } catch (std::runtime_error const&) {
        return false;
    }
}

bool save_png_atomically(QString const& path, QImage const& image)
{
    if (image.isNull()) {
        return false;
    }
    try {
        return save_file_atomically(path, formats::encode_image_bytes(image, "png"));
    } catch (std::runtime_error const&) {
        return false;
    }
}

QString new_library_entry_id()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace velmor::ui
