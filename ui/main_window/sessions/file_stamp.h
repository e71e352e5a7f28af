#pragma once

#include <QString>

#include <optional>

namespace velmor::ui {

// A file's size and modification time as a tab read or last wrote it. When
// the file on disk no longer has them, another program has written it since,
// and the tab no longer holds what the file holds.
struct FileStamp {
    qint64 size = 0;
    qint64 modified_msecs = 0; // since the epoch, UTC

    friend bool operator==(FileStamp const&, FileStamp const&) = default;
};

// The stamp of the file at `path` now; nothing when there is no such file.
std::optional<FileStamp> file_stamp_of(QString const& path);

// True when the file at `path` exists and differs from the stamp a tab
// recorded. A tab that recorded none, and a file that is gone, count as
// unchanged: there is nothing newer to read.
bool file_changed_since(QString const& path, std::optional<FileStamp> const& recorded);

} // namespace velmor::ui
