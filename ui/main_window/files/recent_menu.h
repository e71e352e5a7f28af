#pragma once

#include "ui/main_window/files/recent_list.h"

#include <QStringList>

#include <functional>

class QMenu;

namespace velmor::ui {

struct RecentMenuHooks {
    std::function<void(QString const& path)> open;  // an entry was chosen (the path as stored)
    std::function<void()> clear;                    // "Clear Recent Files" / "Clear Recent Folders"
    std::function<void(QMenu* submenu)> configure;  // every range submenu, once made
};

// Refills the menu: entries 1 to 50 directly, then one submenu per further
// block of 50 ("fileOpenRecentRangeMenu51", ...), then a separator and the
// clear action. Enabled exactly when there are entries. Each entry carries
// its path as data and tooltip. Nothing happens for a null menu.
void fill_recent_menu(QMenu* menu, QStringList const& entries, RecentKind kind, RecentMenuHooks const& hooks);

} // namespace velmor::ui
