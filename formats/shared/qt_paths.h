#pragma once

#include <QString>

#include <filesystem>

namespace velmor::formats {

// The path as the file system names it: the text's UTF-8 bytes, so names
// outside the locale's character set reach the writers intact.
std::filesystem::path filesystem_path_from_utf8(QString const& path);

} // namespace velmor::formats
