#include "formats/common/file_bytes.h"

#include <QSaveFile>
#include <QString>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmor::formats {

std::vector<std::uint8_t> read_whole_file(std::filesystem::path const& path, std::string const& open_message)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        throw std::runtime_error(open_message);
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        throw std::runtime_error(open_message);
    }
    return bytes;
}

void write_file_atomically(std::filesystem::path const& path, std::span<std::uint8_t const> bytes,
                           std::string const& open_message, std::string const& write_message)
{
    auto const name = path.u8string();
    QSaveFile file(QString::fromUtf8(reinterpret_cast<char const*>(name.data()), static_cast<qsizetype>(name.size())));
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error(open_message);
    }
    qint64 written = 0;
    auto const total = static_cast<qint64>(bytes.size());
    while (written < total) {
        qint64 const step = file.write(reinterpret_cast<char const*>(bytes.data()) + written, total - written);
        if (step <= 0) {
            file.cancelWriting();
            throw std::runtime_error(write_message);
        }
        written += step;
    }
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        throw std::runtime_error(write_message);
    }
}

} // namespace velmor::formats
