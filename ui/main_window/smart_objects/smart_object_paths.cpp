/*
 * Turns the paths stored in a linked source into one existing file on this machine. Candidates are
 * gathered first, in order of preference, and then checked against the disk in that order. An
 * empty result from local_path means that the field offers no candidate.
 */
#include "ui/main_window/smart_objects/smart_object_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace velmor::ui {

namespace {

// A stored path as a local path: "file://" addresses decoded, other schemes
// and texts holding a NUL refused.
QString local_path(std::string const& stored)
{
    if (stored.empty() || stored.find('\0') != std::string::npos) {
        return {};
    }
    QString const text = QString::fromStdString(stored);
    if (text.startsWith(QLatin1String("file://"))) {
        return QUrl(text).toLocalFile();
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
            // Only relative paths are joined, as filePath returns an absolute one without the
            // folder: "art/a.psb" under "/work" gives "/work/art/a.psb".
            if (!path.isEmpty() && QFileInfo(path).isRelative()) {
                candidates << folder.filePath(path);
            }
        }
    }
    for (std::string const* stored : {&source.original_path, &source.full_path}) {
        QString const path = local_path(*stored);
        // A relative path would be looked up in the process's working directory, so it is left out
        // here.
        if (!path.isEmpty() && QFileInfo(path).isAbsolute()) {
            candidates << path;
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
