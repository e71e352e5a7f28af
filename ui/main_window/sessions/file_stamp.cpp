/*
 * Reads a file's size and modification time from disk and compares them with a pair recorded
 * earlier, where a difference in either one counts as a change.
 */
#include "ui/main_window/sessions/file_stamp.h"

#include <QDateTime>
#include <QFileInfo>

namespace velmor::ui {

std::optional<FileStamp> file_stamp_of(QString const& path)
{
    QFileInfo const info(path);
    // A directory gives no stamp either.
    if (path.isEmpty() || !info.isFile()) {
        return std::nullopt;
    }
    return FileStamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

bool file_changed_since(QString const& path, std::optional<FileStamp> const& recorded)
{
    if (!recorded) {
        return false;
    }
    std::optional<FileStamp> const now = file_stamp_of(path);
    return now.has_value() && *now != *recorded;
}

} // namespace velmor::ui
