#pragma once

#include <QString>

namespace velmor::ui {

// The documents folder, or the home folder when there is none.
QString default_file_dialog_directory();
// "lastSaveDirectory" while it names an existing folder, else the default.
QString last_save_directory();
// Remembers the folder of a file just saved or exported, when it exists.
void remember_save_directory_for_path(QString const& file_path);
// The given path, or the suggested name in the last save folder.
QString file_dialog_initial_path(QString const& path, QString const& suggested_name);

} // namespace velmor::ui
