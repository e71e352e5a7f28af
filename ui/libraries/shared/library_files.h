#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace velmor::ui {

// Replaces the file with the bytes through the program's atomic writer, so a
// crash or a full disk leaves the old file whole. False when the folder cannot
// take the file or any write fails; the old file is then untouched. The
// libraries answer with a flag, not a sentence.
bool save_file_atomically(QString const& path, QByteArray const& bytes);

// The image as PNG, encoded in memory and written the same way.
bool save_png_atomically(QString const& path, QImage const& image);

// A fresh random id for a library entry: a UUID in lower case, without braces.
QString new_library_entry_id();

} // namespace velmor::ui
