#pragma once

#include <QString>
#include <QStringList>

// The recent files and recent folders: absolute paths, newest first, at most
// 200, kept in the settings as string lists.
namespace velmor::ui {

inline constexpr int recent_list_capacity = 200;
inline constexpr int recent_menu_block = 50;

enum class RecentKind { files, folders };

// "recentFiles" or "recentFolders".
QString recent_settings_key(RecentKind kind);

// The path made absolute (against the working folder) and put first; any
// equal entry (exact comparison) goes and the list is cut to 200. An empty
// path changes nothing. True when the list changed.
bool add_recent_entry(QStringList& entries, QString const& path);

// The stored list cleaned for use: blank entries and entries that no longer
// exist (files: anything that exists; folders: existing folders) dropped,
// order kept, cut to 200.
QStringList cleaned_recent_entries(QStringList const& stored, RecentKind kind);

// Reads and cleans, or writes, the list under its settings key.
QStringList load_recent_entries(RecentKind kind);
void save_recent_entries(RecentKind kind, QStringList const& entries);

// The menu text of entry `number` (from 1): "&%1 %2" with the native path,
// its ampersands doubled so that a path never turns into a shortcut.
QString recent_entry_text(int number, QString const& path);

// A range submenu's title, "Recent Files 51-100" or "Recent Folders 51-100".
QString recent_range_title(RecentKind kind, int first, int last);

} // namespace velmor::ui
