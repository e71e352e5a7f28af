/*
 * Turns the path texts stored in an external smart object into the absolute path of a file that
 * exists. The helpers first reduce each text to a local path or to an empty string. The resolver
 * then gathers the usable ones in order of preference, and only afterwards asks the file system
 * about them, stopping at the first regular file.
 */
#include "ui/shell/smart_objects/smart_object_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace velmor::ui {

namespace {

// A NUL inside the text would cut the name short in a C-level file call, so another file than the
// one written could be meant.
bool usable_text(std::string const& stored)
{
    return !stored.empty() && stored.find('\0') == std::string::npos;
}

// A local path from a "file:" address; nothing for any other address.
QString local_file_of_url(QString const& text)
{
    QUrl const url(text, QUrl::TolerantMode);
    return url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
}

// A stored path as a local path: "file:" addresses decoded, other schemes
// and texts holding a NUL refused.
QString local_path(std::string const& stored)
{
    if (!usable_text(stored)) {
        return {};
    }
    QString const text = QString::fromStdString(stored);
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        return local_file_of_url(text);
    }
    if (text.contains(QLatin1String("://"))) {
        return {};
    }
    return text;
}

} // namespace

std::optional<QString> resolve_smart_object_external_path(SmartObjectSource const& source,
    QString const& document_folder)
{
    QStringList candidates;
    if (!document_folder.isEmpty()) {
        QDir const folder(document_folder);
        for (std::string const* relative : {&source.relative_path, &source.name}) {
            QString const path = local_path(*relative);
            // Absolute texts must be dropped here, since absoluteFilePath returns them unchanged
            // and would leave the document's folder.
            if (!path.isEmpty() && QFileInfo(path).isRelative()) {
                candidates << folder.absoluteFilePath(path);
            }
        }
    }
    if (QString const original = local_path(source.original_path); !original.isEmpty() && QFileInfo(original).isAbsolute()) {
        candidates << original;
    }
    if (usable_text(source.full_path)) {
        // Skips local_path on purpose: a plain path has no scheme, so it comes back empty and is
        // ignored.
        QString const full = local_file_of_url(QString::fromStdString(source.full_path));
        if (!full.isEmpty() && QFileInfo(full).isAbsolute()) {
            candidates << full;
        }
    }
    for (QString const& candidate : candidates) {
        QFileInfo const info(candidate);
        if (info.isFile()) {
            return info.absoluteFilePath();
        }
    }
    return std::nullopt;
}

} // namespace velmor::ui
