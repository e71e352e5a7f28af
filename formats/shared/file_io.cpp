#include "formats/shared/file_io.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmor::formats {

std::vector<std::uint8_t> read_whole_file(std::filesystem::path const& path, char const* open_message)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(open_message);
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::runtime_error(open_message);
    }
    return bytes;
}

void write_file_atomically(std::filesystem::path const& path, std::span<std::uint8_t const> bytes,
    char const* open_message, char const* write_message)
{
    QString const name = QFile::decodeName(path.string().c_str());
    if (name.isEmpty()) {
        throw std::runtime_error(open_message);
    }
    QSaveFile file(name);
    // Writing straight into the target would destroy it on a failure.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error(open_message);
    }
    qint64 written = 0;
    while (written < qint64(bytes.size())) {
        qint64 const n = file.write(reinterpret_cast<char const*>(bytes.data()) + written, qint64(bytes.size()) - written);
        if (n <= 0) {
            file.cancelWriting();
            throw std::runtime_error(write_message);
        }
        written += n;
    }
    // Qt can report a write as done and only note the failure on the device.
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        throw std::runtime_error(write_message);
    }
}

void name_bottom_layer_after_file(Document& document, std::filesystem::path const& path)
{
    std::string stem = path.stem().string();
    if (!stem.empty() && !document.layers().empty()) {
        document.layers().front().set_name(std::move(stem));
    }
}

} // namespace velmor::formats
