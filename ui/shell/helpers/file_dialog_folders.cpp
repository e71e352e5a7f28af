#include "ui/shell/helpers/file_dialog_folders.h"

#include "ui/shell/settings/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmor::ui {

namespace {

QString const last_save_key = QStringLiteral("lastSaveDirectory");

} // namespace

QString default_file_dialog_directory()
{
    QString const documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString last_save_directory()
{
    QString const stored = app_settings().value(last_save_key).toString();
    if (!stored.isEmpty()) {
        QFileInfo const folder(stored);
        if (folder.isDir()) {
            return folder.absoluteFilePath();
        }
    }
    return default_file_dialog_directory();
}

void remember_save_directory_for_path(QString const& file_path)
{
    QFileInfo const folder(QFileInfo(file_path).absolutePath());
    if (!file_path.isEmpty() && folder.isDir()) {
        app_settings().setValue(last_save_key, folder.absoluteFilePath());
    }
}

QString file_dialog_initial_path(QString const& path, QString const& suggested_name)
{
    if (!path.isEmpty()) {
        return path;
    }
    return QDir(last_save_directory()).filePath(suggested_name);
}

} // namespace velmor::ui
