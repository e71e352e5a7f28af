#include "formats/shared/file_io.h"

#include "formats/shared/qt_paths.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

} // namespace

RegularFileBytes read_regular_file(std::filesystem::path const& path, std::uint64_t max_bytes)
{
    RegularFileBytes result;
    Descriptor file;
    // Without O_NONBLOCK opening a pipe that has no writer would wait forever.
    do {
        file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0) {
        result.outcome = errno == ENOENT || errno == ENOTDIR ? RegularFileRead::missing : RegularFileRead::cannot_open;
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        result.outcome = RegularFileRead::cannot_read;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.outcome = RegularFileRead::not_regular;
        return result;
    }
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > max_bytes) {
        result.outcome = RegularFileRead::too_large;
        return result;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // One byte more than the size asks for, so a file that grew is noticed.
    std::uint8_t extra = 0;
    for (;;) {
        bool const past_end = done == bytes.size();
        std::uint8_t* target = past_end ? &extra : bytes.data() + done;
        std::size_t const wanted = past_end ? 1 : bytes.size() - done;
        ssize_t const n = ::read(file.fd, target, wanted);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n < 0 || (n > 0 && past_end) || (n == 0 && !past_end)) {
            result.outcome = RegularFileRead::cannot_read;
            return result;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    result.outcome = RegularFileRead::read;
    result.bytes = std::move(bytes);
    return result;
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
    // Cancelled, the temporary file is removed when `file` goes and the
    // target is never touched.
    auto const fail = [&] {
        file.cancelWriting();
        throw std::runtime_error(write_message);
    };
    qint64 written = 0;
    while (written < qint64(bytes.size())) {
        qint64 const n = file.write(reinterpret_cast<char const*>(bytes.data()) + written, qint64(bytes.size()) - written);
        if (n <= 0) {
            fail();
        }
        written += n;
    }
    // The save file keeps up to 16 KiB in its own buffer, so a small file
    // reaches the disk only here. commit() would flush it too, but it does
    // not look at a failed flush and renames the cut file over the target.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        fail();
    }
    if (!file.commit()) {
        throw std::runtime_error(write_message);
    }
}

void write_file_atomically(QString const& path, QByteArray const& bytes, char const* open_message,
    char const* write_message)
{
    if (path.isEmpty()) {
        throw std::runtime_error(open_message);
    }
    write_file_atomically(filesystem_path_from_utf8(path),
        std::span(reinterpret_cast<std::uint8_t const*>(bytes.constData()), std::size_t(bytes.size())), open_message,
        write_message);
}

void name_bottom_layer_after_file(Document& document, std::filesystem::path const& path)
{
    std::string stem = path.stem().string();
    if (!stem.empty() && !document.layers().empty()) {
        document.layers().front().set_name(std::move(stem));
    }
}

} // namespace velmor::formats
