#pragma once

#include "core/model/document.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmor::formats {

// The whole file as bytes, read raw. Throws std::runtime_error with
// `open_message` when the file cannot be opened or read.
std::vector<std::uint8_t> read_whole_file(std::filesystem::path const& path, char const* open_message);

enum class RegularFileRead { read, missing, not_regular, cannot_open, too_large, cannot_read };

struct RegularFileBytes {
    RegularFileRead outcome = RegularFileRead::missing;
    std::vector<std::uint8_t> bytes; // the whole file when `outcome` is `read`
};

// The whole of a regular file of at most `max_bytes` bytes, for files named
// by outside data (a document's links). The opened descriptor is checked, not
// the name, so a name swapped for a pipe or a device after any earlier check
// is never waited on nor read; a file whose size changes while it is read is
// refused as `cannot_read`. Never throws for an unreadable file.
RegularFileBytes read_regular_file(std::filesystem::path const& path, std::uint64_t max_bytes);

// The one way the program replaces a file: the bytes go to a temporary file
// beside the target, which is renamed over the target only once every byte
// is on disk, so a failed save (a full disk, a file-size limit) leaves the old
// file as it was and no temporary file behind. No folder is created. Throws
// std::runtime_error with `open_message` when the temporary file cannot be
// created, `write_message` when writing or the final rename fails. Writers
// that stream (the toolkit's image writers) encode into memory first.
void write_file_atomically(std::filesystem::path const& path, std::span<std::uint8_t const> bytes,
    char const* open_message, char const* write_message);
// The same for a toolkit path (UTF-8 on the file system) and bytes.
void write_file_atomically(QString const& path, QByteArray const& bytes, char const* open_message,
    char const* write_message);

// The readers' read_file: the bottom layer takes the file name's stem, when
// there is a stem and a layer.
void name_bottom_layer_after_file(Document& document, std::filesystem::path const& path);

} // namespace velmor::formats
