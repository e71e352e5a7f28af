/*
 * Builds the contents of the Plugins menu, adds one entry per plug-in to its submenu and shows the
 * message boxes of the scan. Each entry carries the plug-in's id as its data, and that id is what
 * a later lookup compares, so the visible text plays no part in finding duplicates. Nothing here
 * runs a plug-in: the Scan command goes to the function passed in, and a new entry is handed back
 * unconnected for the caller to wire up.
 */
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_menu.h"

#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/literal_mnemonic_text.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>

namespace velmor::ui {

LegacyPluginsMenuParts build_legacy_plugins_menu(QMenu& menu, std::function<void()> scan)
{
    LegacyPluginsMenuParts parts;
    parts.scan = menu.addAction(QString());
    parts.scan->setObjectName(QStringLiteral("pluginsScanLegacyAction"));
    // The translation context is spelled out because these are free functions; Qt finds a text by
    // its context and source together.
    bind_action_text(parts.scan, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "&Scan Legacy Photoshop Plug-ins..."));
    parts.scan->setIcon(simple_icon(QStringLiteral("8BF"), QColor(220, 226, 235)));
    // The action is its own context object, so the connection and the moved-in function live as
    // long as the action. An empty function is skipped, since calling one would throw
    // std::bad_function_call.
    QObject::connect(parts.scan, &QAction::triggered, parts.scan, [scan = std::move(scan)] {
        if (scan) {
            scan();
        }
    });

    parts.windows_only_note = menu.addAction(QString());
    parts.windows_only_note->setObjectName(QStringLiteral("pluginsLegacyWindowsOnlyNote"));
    bind_action_text(parts.windows_only_note,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Legacy 8BF plug-ins run on Windows only"));
    parts.windows_only_note->setEnabled(false);

    parts.plugins = menu.addMenu(QString());
    parts.plugins->setObjectName(QStringLiteral("legacyPluginsMenu"));
    bind_action_text(
        parts.plugins->menuAction(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Legacy Photoshop Plug-ins"));
    return parts;
}

QAction* find_legacy_plugin_entry(QMenu const& plugins, QString const& id)
{
    // An action without data yields an empty string here, so it can match only an empty id.
    for (QAction* action : plugins.actions()) {
        if (action->data().toString() == id) {
            return action;
        }
    }
    return nullptr;
}

QAction* add_legacy_plugin_entry(QMenu& plugins, PluginDescriptor const& descriptor)
{
    QString const id = QString::fromStdString(descriptor.id);
    if (find_legacy_plugin_entry(plugins, id)) {
        return nullptr;
    }
    // The name comes from a file name and stays as it is in every language; an
    // ampersand in it is a character, not a mnemonic mark.
    QString const text = literal_mnemonic_text(QString::fromStdString(descriptor.display_name));
    // The menu is made the parent because QWidget::addAction does not take ownership; the entry is
    // deleted together with the menu.
    auto* action = new QAction(text, &plugins);
    action->setData(id);
    action->setObjectName(QStringLiteral("legacyPluginAction"));
    action->setProperty("velmor.channelViewBlocked", true);
    action->setIcon(simple_icon(QStringLiteral("8BF"), QColor(105, 185, 255)));
    action->setIconVisibleInMenu(false);
    plugins.addAction(action);
    return action;
}

void show_legacy_plugin_message(QWidget* parent, QString const& title, QString const& text,
    QString const& object_name)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(object_name);
    remember_dialog_position(box);
    box.exec();
}

QString legacy_plugin_scan_summary(int count, QList<QString> const& report)
{
    // The count can be lower than the number of report lines, since rejected files are reported
    // too: three files with one rejected give "2 plug-in action(s)" above three lines.
    return QCoreApplication::translate("velmor::ui::MainWindow",
        "%1 plug-in action(s) available under Plug-ins > Legacy Photoshop Plug-ins.\n\n%2")
        .arg(QString::number(count), report.join(QLatin1Char('\n')));
}

} // namespace velmor::ui
