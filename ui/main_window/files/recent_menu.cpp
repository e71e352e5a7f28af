#include "ui/main_window/files/recent_menu.h"

#include "ui/shell/localization/window_texts.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>

namespace velmor::ui {

namespace {

void add_entry(QMenu* menu, int number, QString const& path, RecentMenuHooks const& hooks)
{
    QAction* action = menu->addAction(recent_entry_text(number, path));
    action->setData(path);
    action->setToolTip(path);
    // Queued, like the clear action: opening or dropping a missing entry
    // rebuilds the menu that holds the action still firing.
    QObject::connect(action, &QAction::triggered, menu, [open = hooks.open, path] {
        if (open) {
            open(path);
        }
    }, Qt::QueuedConnection);
}

} // namespace

void fill_recent_menu(QMenu* menu, QStringList const& entries, RecentKind kind, RecentMenuHooks const& hooks)
{
    if (menu == nullptr) {
        return;
    }
    // Clearing takes the submenus' actions out but leaves the submenus
    // themselves as children of the menu.
    for (QMenu* range : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (range->property("velmor.recentRangeMenu").toBool()) {
            delete range;
        }
    }
    menu->clear();
    menu->setEnabled(!entries.isEmpty());
    int const count = static_cast<int>(entries.size());
    for (int i = 0; i < std::min(count, recent_menu_block); ++i) {
        add_entry(menu, i + 1, entries[i], hooks);
    }
    bool const files = kind == RecentKind::files;
    if (count > recent_menu_block) {
        menu->addSeparator();
        for (int first = recent_menu_block; first < count; first += recent_menu_block) {
            int const last = std::min(first + recent_menu_block, count);
            QMenu* submenu = menu->addMenu(recent_range_title(kind, first + 1, last));
            submenu->setProperty("velmor.recentRangeMenu", true);
            submenu->setObjectName(
                (files ? QStringLiteral("fileOpenRecentRangeMenu%1") : QStringLiteral("fileOpenRecentFolderRangeMenu%1"))
                    .arg(first + 1));
            if (hooks.configure) {
                hooks.configure(submenu);
            }
            if (!files) {
                submenu->setProperty("velmor.recentFoldersMenu", true);
            }
            for (int i = first; i < last; ++i) {
                add_entry(submenu, i + 1, entries[i], hooks);
            }
        }
    }
    if (!entries.isEmpty()) {
        menu->addSeparator();
        QAction* clear
            = menu->addAction(files ? WindowTexts::tr("Clear Recent Files") : WindowTexts::tr("Clear Recent Folders"));
        clear->setObjectName(files ? QStringLiteral("fileClearRecentAction") : QStringLiteral("fileClearRecentFoldersAction"));
        QObject::connect(clear, &QAction::triggered, menu, [clear_hook = hooks.clear] {
            if (clear_hook) {
                clear_hook();
            }
        }, Qt::QueuedConnection);
    }
}

} // namespace velmor::ui
