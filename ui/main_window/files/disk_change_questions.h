#pragma once

#include <QString>

class QWidget;

namespace velmor::ui {

// The questions asked when a file open in a tab and the file on disk part
// ways: another program wrote the file since the tab read it, or a save
// would write over the file another tab holds. Each names the file.

// A tab with changes whose file was written since: true for Reload (the
// changes go), false for Keep (the tab stays as it is).
bool answered_reload_changed_file(QWidget* parent, QString const& file_name);

// A save over a file written since the tab read or saved it: true when the
// person chose to overwrite it.
bool answered_overwrite_changed_file(QWidget* parent, QString const& file_name);

// A save onto the file another tab holds: true when the save goes on. The
// text says what becomes of the other tab: it closes, or, when it has
// changes, stays open without a file.
bool answered_save_over_open_tab(QWidget* parent, QString const& file_name, bool other_tab_has_changes);

} // namespace velmor::ui
