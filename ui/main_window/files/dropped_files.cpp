/*
 * Reduces the URLs of a drag to openable local paths, giving an empty list for null data or when
 * nothing qualifies.
 */
#include "ui/main_window/files/dropped_files.h"

#include "ui/main_window/files/file_format_table.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace velmor::ui {

QStringList collect_openable_dropped_files(QMimeData const* mime)
{
    QStringList paths;
    if (mime == nullptr || !mime->hasUrls()) {
        return paths;
    }
    for (QUrl const& url : mime->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        QString const path = QDir::toNativeSeparators(url.toLocalFile());
        QFileInfo const info(path);
        if (!info.isFile()) {
            continue;
        }
        QString const extension = info.suffix().toLower();
        // The tests stop at the first match, so the toolkit has to inspect the file only when its
        // extension is not a known one.
        bool const openable = extension == QLatin1String("psd") || extension == QLatin1String("psb")
            || is_known_image_extension(extension) || !QImageReader::imageFormat(path).isEmpty();
        // The duplicate test compares exact strings, which works on paths whose separators were
        // already made native.
        if (openable && !paths.contains(path)) {
            paths << path;
        }
    }
    return paths;
}

} // namespace velmor::ui
