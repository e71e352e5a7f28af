/*
 * Holds the rules for the recent files and folders, which are plain string lists owned by the
 * caller, newest first. A new path is made absolute and put in front, and the list is cut to
 * recent_list_capacity. Saving writes a list under the key of its kind; loading reads it back and
 * drops blank entries and those no longer on disk.
 */
#include "ui/main_window/files/recent_list.h"

#include "ui/shell/dialogs/literal_mnemonic_text.h"
#include "ui/shell/settings/app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmor::ui {

QString recent_settings_key(RecentKind kind)
{
    return kind == RecentKind::files ? QStringLiteral("recentFiles") : QStringLiteral("recentFolders");
}

bool add_recent_entry(QStringList& entries, QString const& path)
{
    if (path.isEmpty()) {
        return false;
    }
    QString const absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.isEmpty()) {
        return false;
    }
    // Removing the path first keeps it from appearing twice: adding /b to [/a, /b] gives [/b, /a].
    entries.removeAll(absolute);
    entries.prepend(absolute);
    while (entries.size() > recent_list_capacity) {
        entries.removeLast();
    }
    return true;
}

QStringList cleaned_recent_entries(QStringList const& stored, RecentKind kind)
{
    QStringList entries;
    for (QString const& entry : stored) {
        if (entry.trimmed().isEmpty()) {
            continue;
        }
        QFileInfo const info(entry);
        // A file entry only has to exist, while a folder entry has to be a directory.
        if (kind == RecentKind::files ? !info.exists() : !info.isDir()) {
            continue;
        }
        entries << entry;
        if (entries.size() == recent_list_capacity) {
            break;
        }
    }
    return entries;
}

QStringList load_recent_entries(RecentKind kind)
{
    return cleaned_recent_entries(app_settings().value(recent_settings_key(kind)).toStringList(), kind);
}

void save_recent_entries(RecentKind kind, QStringList const& entries)
{
    app_settings().setValue(recent_settings_key(kind), entries);
}

QString recent_entry_text(int number, QString const& path)
{
    QString const escaped = literal_mnemonic_text(QDir::toNativeSeparators(path));
    // The ampersand makes the number the access key. The path is filled in last, so a "%1" within
    // it stays as it is.
    return QCoreApplication::translate("velmor::ui::MainWindow", "&%1 %2").arg(number).arg(escaped);
}

QString recent_range_title(RecentKind kind, int first, int last)
{
    char const* source = kind == RecentKind::files ? QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Recent Files %1-%2")
                                                    : QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Recent Folders %1-%2");
    return QCoreApplication::translate("velmor::ui::MainWindow", source).arg(first).arg(last);
}

} // namespace velmor::ui
