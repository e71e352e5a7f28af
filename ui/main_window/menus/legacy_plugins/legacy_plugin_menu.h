#pragma once

#include "ui/shell/plugins/plugin_host.h"

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace velmor::ui {

// What the Plugins menu holds: the Scan command, the Windows-only note and
// the submenu the plug-in entries go to (object name "legacyPluginsMenu").
struct LegacyPluginsMenuParts {
    QAction* scan = nullptr;
    QAction* windows_only_note = nullptr;
    QMenu* plugins = nullptr;
};

// Fills an empty Plugins menu; `scan` runs when the Scan command triggers.
LegacyPluginsMenuParts build_legacy_plugins_menu(QMenu& menu, std::function<void()> scan);

// The submenu entry whose data is the id, or null.
QAction* find_legacy_plugin_entry(QMenu const& plugins, QString const& id);

// Adds the entry of a registered plug-in ("legacyPluginAction", its name as
// text, its id as data, blocked while a channel is viewed) unless one with the
// same id is there. Returns the new entry, or null when nothing was added.
QAction* add_legacy_plugin_entry(QMenu& plugins, PluginDescriptor const& descriptor);

// An information box with an OK button whose text is always plain text: the
// scan's report and the plug-in names come from file names, which must never
// be read as markup.
void show_legacy_plugin_message(QWidget* parent, QString const& title, QString const& text,
    QString const& object_name);

// The scan's closing message: how many files gave an entry, then one report
// line per file.
QString legacy_plugin_scan_summary(int count, QList<QString> const& report);

} // namespace velmor::ui
