#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmor::formats {

// The whole file; throws std::runtime_error with `open_message` when it cannot
// be opened or read.
std::vector<std::uint8_t> read_whole_file(std::filesystem::path const& path, std::string const& open_message);

// Writes the bytes to a temporary file beside the target and renames it over
// the target only when every byte reached the disk, so a failed save leaves
// the old file as it was. No folder is created. Throws std::runtime_error with
// `open_message` when the temporary file cannot be created and with
// `write_message` when writing or the rename fails.
void write_file_atomically(std::filesystem::path const& path, std::span<std::uint8_t const> bytes,
                           std::string const& open_message, std::string const& write_message);

} // namespace velmor::formats
