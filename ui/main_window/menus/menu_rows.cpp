#include "ui/main_window/menus/menu_rows.h"

#include "ui/main_window/main_window.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QStatusBar>

namespace velmor::ui {

std::function<void(QString const&)> status_report(MainWindow& window)
{
    return [&window](QString const& sentence) {
        if (QStatusBar* bar = window.statusBar()) {
            bar->showMessage(sentence);
        }
    };
}

QList<QKeySequence> portable_keys(std::initializer_list<char const*> texts)
{
    QList<QKeySequence> keys;
    for (char const* text : texts) {
        keys.append(QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText));
    }
    return keys;
}

QAction* add_menu_row(MainWindow& window, QMenu* menu, MenuRow const& row, std::function<void(bool)> handler,
    bool on_toggle)
{
    QAction* action
        = menu ? menu->addAction(WindowTexts::tr(row.text)) : new QAction(WindowTexts::tr(row.text), &window);
    if (row.object_name) {
        action->setObjectName(QString::fromLatin1(row.object_name));
    }
    switch (row.icon.kind) {
    case MenuIcon::Kind::standard:
        action->setIcon(window.style()->standardIcon(row.icon.standard));
        break;
    case MenuIcon::Kind::code:
        action->setIcon(simple_icon(QString::fromLatin1(row.icon.code), row.icon.color));
        break;
    case MenuIcon::Kind::none:
        break;
    }
    action->setCheckable(row.checkable);
    if (row.quick_mask_blocked) {
        action->setProperty("velmor.quickMaskBlocked", true);
    }
    if (row.bound) {
        bind_action_text(action, row.text);
    }
    if (row.hotkey_id) {
        window.register_hotkey(action, QString::fromLatin1(row.hotkey_id), row.keys, QString());
    }
    if (handler) {
        if (on_toggle) {
            connect_guarded_toggle(action, &window, std::move(handler), status_report(window));
        } else {
            connect_guarded_trigger(action, &window, std::move(handler), status_report(window));
        }
    }
    if (row.document) {
        window.register_document_action(action);
    }
    return action;
}

QMenu* add_submenu(MainWindow& window, QMenu* parent, char const* title, char const* object_name, bool document,
    bool bound)
{
    QMenu* menu = parent->addMenu(WindowTexts::tr(title));
    if (object_name) {
        menu->setObjectName(QString::fromLatin1(object_name));
    }
    if (bound) {
        bind_action_text(menu->menuAction(), title);
    }
    if (document) {
        window.register_document_action(menu->menuAction());
    }
    return menu;
}

} // namespace velmor::ui
