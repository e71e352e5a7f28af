#include "ui/libraries/shared/import_file.h"

#include <QFile>

namespace velmor::ui {

ImportFileRead read_import_file(QString const& path, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return ImportFileRead::cannot_open;
    }
    qint64 const size = file.size();
    if (size < 0) {
        return ImportFileRead::cannot_read;
    }
    if (size > limit) {
        return ImportFileRead::too_large;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != size) {
        bytes.clear();
        return ImportFileRead::cannot_read;
    }
    return ImportFileRead::read;
}

} // namespace velmor::ui
