/*
 * Builds the path from char8_t text, which tells std::filesystem that the bytes are UTF-8.
 */
#include "formats/shared/qt_paths.h"

namespace velmor::formats {

std::filesystem::path filesystem_path_from_utf8(QString const& path)
{
    QByteArray const utf8 = path.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<char8_t const*>(utf8.constData()),
        static_cast<std::size_t>(utf8.size())));
}

} // namespace velmor::formats
