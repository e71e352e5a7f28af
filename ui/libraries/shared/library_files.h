#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace velmor::ui {

// Replaces the file with the bytes through a temporary file beside it, so a
// crash or a full disk leaves the old file whole. False when the folder cannot
// take the file or any write fails; the old file is then untouched.
bool save_file_atomically(QString const& path, QByteArray const& bytes);

// The image as PNG, written the same way. Encoding happens in memory first:
// the toolkit's writer can report success after a failed write to a file.
bool save_png_atomically(QString const& path, QImage const& image);

// A fresh random id for a library entry: a UUID in lower case, without braces.
QString new_library_entry_id();

} // namespace velmor::ui
