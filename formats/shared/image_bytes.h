#pragma once

#include <QByteArray>
#include <QImage>

namespace velmor::formats {

// The image as the toolkit's writer for `format` ("png", "jpg", ...) encodes
// it, in memory: a file gets these bytes through write_file_atomically, never
// from a writer pointed at the file, which can report success after a failed
// write. `quality` -1 is the writer's default. Throws std::runtime_error with
// the writer's own message when the image cannot be encoded.
QByteArray encode_image_bytes(QImage const& image, QByteArray const& format, int quality = -1);

} // namespace velmor::formats
