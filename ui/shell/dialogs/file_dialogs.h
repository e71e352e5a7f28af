#pragma once

#include <QFileDialog>
#include <QList>
#include <QString>

class QWidget;

namespace velmor::ui {

// File dialogs that start at `initial_path` (a folder, or a file to select)
// and remember their position. On the offscreen platform they are the
// toolkit's own dialogs. A cancelled dialog returns an empty result and
// leaves `selected_filter` unchanged.
QString get_open_file_name(QWidget* parent, QString const& caption, QString const& initial_path = {},
    QString const& filter = {}, QString* selected_filter = nullptr, QString const& object_name = {});
QList<QString> get_open_file_names(QWidget* parent, QString const& caption, QString const& initial_path = {},
    QString const& filter = {}, QString* selected_filter = nullptr, QString const& object_name = {});
// With a non-empty recent list (and the toolkit's own dialog) the file-name
// field becomes a combo box "saveAsRecentFileNameCombo" offering those paths.
// A default suffix (without its dot) is added by the dialog to a name typed
// without one, before it asks whether to replace an existing file, so the
// path it returns is the one the user agreed to.
QString get_save_file_name(QWidget* parent, QString const& caption, QString const& initial_path = {},
    QString const& filter = {}, QString* selected_filter = nullptr, QString const& object_name = {},
    QList<QString> const& recent_files = {}, QString const& default_suffix = {});

// The preparation every file dialog above gets; exposed so the dialogs can be
// driven before they run.
void configure_file_dialog(QFileDialog& dialog, QString const& object_name, QString const& initial_path,
    QFileDialog::AcceptMode accept_mode, QFileDialog::FileMode file_mode, QString const* selected_filter);
// Puts the recent-names combo in place of the file-name field; false when it
// cannot (native dialog, empty list, no file-name field).
bool install_recent_file_name_combo(QFileDialog& dialog, QList<QString> const& recent_files);

} // namespace velmor::ui
