#pragma once

// The entries of the window's menus, walked as a person opens them: every
// entry of every submenu once, with those that fill themselves on opening
// filled first.
#include "ui/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace velmor::test {

// Entries that end the window or its document, hand the work to another
// program, or rearrange the window itself: none opens a dialog.
inline bool leaves_dialogs_alone(QAction const* action)
{
    static QStringList const names{QStringLiteral("fileCloseAction"), QStringLiteral("fileCloseAllAction"),
        QStringLiteral("fileImportScannerAction"), QStringLiteral("windowFloatDocumentAction"),
        QStringLiteral("windowFloatAllAction"), QStringLiteral("windowTileAction"), QStringLiteral("windowCascadeAction")};
    return names.contains(action->objectName()) || action->menuRole() == QAction::QuitRole
        || action->objectName().startsWith(QLatin1String("windowSetScreenSize"));
}

inline QList<QAction*> menu_entries(QMenuBar* bar)
{
    QList<QAction*> entries;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        Q_EMIT menu->aboutToShow(); // menus that fill themselves on opening
        for (QAction* entry : menu->actions()) {
            if (entry->menu() != nullptr) {
                walk(entry->menu());
            } else if (!entry->isSeparator() && !entries.contains(entry)) {
                entries << entry;
            }
        }
    };
    for (QAction* top : bar->actions()) {
        walk(top->menu());
    }
    return entries;
}

// Triggers every entry that may open a dialog, each on a fresh white 64 x 48
// document with everything selected, so that the entries needing pixels or a
// selection open theirs too. `entry` holds the text of the one triggered, for
// whatever handles the dialogs it opens.
inline void trigger_every_dialog_entry(ui::MainWindow& window, QString& entry)
{
    for (QAction* action : menu_entries(window.menuBar())) {
        if (leaves_dialogs_alone(action)) {
            continue;
        }
        window.reset_document(64, 48, Qt::white, QStringLiteral("Untitled"), 72);
        window.findChild<QAction*>(QStringLiteral("editSelectAllAction"))->trigger();
        entry = action->text();
        action->trigger();
        QTest::qWait(10);
    }
}

// Triggers every dialog entry as above and hands each window one opens
// (not the main window, its menus, tool tips or popups) to `look`, with the
// text of the entry that opened it; then the window is dismissed. Answers
// the object names of the windows it saw.
inline QStringList look_at_every_dialog(
    ui::MainWindow& window, std::function<void(QWidget& shown, QString const& entry)> const& look)
{
    QStringList opened;
    QString entry;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown == &window || !shown->isVisible() || qobject_cast<QMenu*>(shown) != nullptr
                || shown->windowType() == Qt::ToolTip || shown->windowType() == Qt::Popup) {
                continue;
            }
            watch.stop();
            QPointer<QWidget> const guarded(shown);
            opened << shown->objectName();
            look(*shown, entry);
            if (guarded) {
                if (auto* dialog = qobject_cast<QDialog*>(guarded.data())) {
                    dialog->reject();
                } else {
                    guarded->close();
                }
            }
            watch.start();
            return;
        }
    });
    watch.start();
    trigger_every_dialog_entry(window, entry);
    watch.stop();
    return opened;
}

} // namespace velmor::test
