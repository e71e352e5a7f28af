#pragma once

#include <QByteArray>
#include <QString>

namespace velmor::ui {

enum class ImportFileRead { read, cannot_open, cannot_read, too_large };

// The whole of a file to import, refused unread when larger than `limit`
// bytes; `cannot_read` also for a short read or a device error. Each library
// words the outcome in its own messages.
ImportFileRead read_import_file(QString const& path, qint64 limit, QByteArray& bytes);

} // namespace velmor::ui
