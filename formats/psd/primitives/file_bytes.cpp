#include "formats/psd/primitives/file_bytes.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <stdexcept>

namespace velmor::psd {

Bytes read_file_bytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Could not open PSD file for reading");
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw std::runtime_error("Could not read PSD file");
    }
    return Bytes(data.begin(), data.end());
}

void write_file_bytes(const std::string& path, ByteSpan bytes)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("Could not open PSD file for writing");
    }
    const qint64 written =
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Check the device before commit(): committing after a short write would
    // replace the old file with a truncated one.
    if (written != static_cast<qint64>(bytes.size()) || file.error() != QFileDevice::NoError || !file.commit()) {
        file.cancelWriting();
        throw std::runtime_error("Could not write PSD file");
    }
}

} // namespace velmor::psd
