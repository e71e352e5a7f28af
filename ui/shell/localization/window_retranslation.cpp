/*
 * Shows a window's bound texts in the current language and builds the menu that switches it.
 * retranslate_window applies the bindings first and refreshes the actions' tool tips last. The
 * language menu's actions carry their language code as a property; choosing one passes its code to
 * LocalizationManager, and the check marks are then set from the language the manager reports.
 */
#include "ui/shell/localization/window_retranslation.h"

#include "ui/shell/hotkeys/hotkey_registry.h"
#include "ui/shell/localization/dialog_retranslation.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/localization/translation_binding.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QWidget>

namespace velmor::ui {

namespace {

char const language_code_property[] = "velmor.languageCode";

} // namespace

void retranslate_window(QWidget* window)
{
    if (window == nullptr) {
        return;
    }
    apply_bound_texts(window);
    // A set, because one action can be a child of the window and also be listed by several
    // widgets; its tool tip is refreshed once.
    QSet<QAction*> actions;
    for (QAction* action : window->findChildren<QAction*>()) {
        actions.insert(action);
    }
    // A widget can list actions that belong to an object outside the window, which the search for
    // children does not find.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        for (QAction* action : widget->actions()) {
            actions.insert(action);
        }
    }
    if (auto* bar = window->findChild<QMenuBar*>()) {
        for (QAction* action : bar->actions()) {
            apply_bound_translation(action);
        }
    }
    for (QAction* action : actions) {
        refresh_action_tooltip(action);
    }
}

QMenu* add_language_menu(QMenuBar* menu_bar)
{
    auto* menu = new QMenu(menu_bar);
    menu->setObjectName(QStringLiteral("languageMenu"));
    menu_bar->addMenu(menu);
    // The binding sits on the menu's title action, which is what the menu bar lists, so the loop
    // over the bar's actions in retranslate_window finds it.
    bind_action_text(menu->menuAction(), QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "&Language"));
    auto* group = new QActionGroup(menu);
    for (LanguageEntry const& entry : LocalizationManager::instance().languages()) {
        QAction* action = menu->addAction(QString());
        bind_action_text(action,
            entry.code == QLatin1String("ja") ? QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Japanese")
                                              : QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "English"));
        action->setObjectName(QStringLiteral("languageAction.") + entry.code);
        action->setCheckable(true);
        action->setProperty(language_code_property, entry.code);
        group->addAction(action);
        // With the menu as context object the connection ends when the menu is destroyed, so the
        // captured pointer is not used after that. The code is copied because entry lasts for one
        // pass of the loop.
        QObject::connect(action, &QAction::triggered, menu, [menu, code = entry.code] {
            LocalizationManager::instance().set_language(code, true);
            // The click has already checked the chosen action; reading the current language back
            // makes the mark follow the language in force.
            update_language_menu_checks(menu);
        });
    }
    update_language_menu_checks(menu);
    return menu;
}

void update_language_menu_checks(QMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    QString const current = LocalizationManager::instance().current_language();
    for (QAction* action : menu->actions()) {
        if (action->isCheckable()) {
            action->setChecked(action->property(language_code_property).toString() == current);
        }
    }
}

} // namespace velmor::ui
